#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/services/ad_request.h"
#include "game/ads/banner.h"
#include "game/ads/interstitial.h"
#include "game/ads/rewarded_inter.h"
#include "game/ads/rewarded_video.h"

namespace engine {
class GameObject;
}

namespace game {

class NativeAdScript;

// The adapter of the mobile ads SDK: set up for a children's app, one part per ad format,
// every request non-personalised.
class AdMobScript : public engine::Script {
    ENGINE_COMPONENT(AdMobScript)

public:
    std::string appID;
    std::string bannerID;
    std::string interID;
    std::string nativeAdID;
    std::string videoID;
    std::string rewardedInterID;
    // The devices that get test ads: 32 upper-case hexadecimal digits each.
    std::vector<std::string> testDeviceIds;

    std::unique_ptr<Banner> banner;
    std::unique_ptr<Interstitial> interstitial;
    std::unique_ptr<RewardedVideo> rewardedVideo;
    std::unique_ptr<RewardedInter> rewardedInter;
    engine::Ref<NativeAdScript> nativeAd;  // set on the template; Init gives it its unit id
    engine::Ref<engine::GameObject> callSender;

    // Once: a second call would make every part again and leave the first banner up.
    void Init();
    bool initialized() const { return banner != nullptr; }

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const;
    void RequestInterstitial();
    void ShowInterstitial();
    bool IsInterLoaded() const;
    void RequestRewardedVideo();
    void ShowRewardedVideo();
    void ShowVideoAd(engine::GameObject* sender);
    bool IsVideoAdLoaded() const;
    void RequestRewardedInter();
    void ShowRewardedInter(engine::GameObject* sender);
    bool IsAdLoaded() const;
    void RequestNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();
    bool IsNativeAdLoaded() const;

    // Keeps the banner out of sight while the game shows its gate or a dialog.
    void SetCovered(bool covered);

    // Every request asks for non-personalised ads.
    static engine::AdRequest createAdRequest();
    static bool IsTestDeviceId(const std::string& id);

private:
    bool HasNative(const char* what) const;
};

}  // namespace game
