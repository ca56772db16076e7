#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "game/ads/ads_facade.h"
#include "game/ads/country.h"

namespace engine {
class GameObject;
}

namespace game {

class AdMobScript;
class VideoAdsScript;

// The ads facade on the scene object "AdsManager", made once by the main menu from its
// template and kept for the whole run. It forwards to the ad network adapter, keeps the
// callback of a rewarded video, shows the banner after every scene load but the loading
// scene's, and never puts an ad over the grown-ups' gate or a dialog.
class AdsManager : public engine::Script, public AdsFacade {
    ENGINE_COMPONENT(AdsManager)

public:
    static constexpr const char* kNoVideos = "notice.no_videos";  // key of its text

    engine::Ref<AdMobScript> admob;
    engine::Ref<VideoAdsScript> videoAd;
    bool isBannerFailed = false;
    bool isBannerLoaded = false;
    std::optional<Country> country;
    engine::Ref<engine::GameObject> callSender;
    std::function<void()> onVideoSuccessEvent;
    bool analyticsInitialized = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void RequestBanner();
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner();
    void BannerLoaded();
    void OnAdMobBannerFailed();
    void RequestAdmobInterstitial();
    void ShowAdmobInterstitial() override;
    void ShowChartboost();
    void ShowChartboost(bool showAlternateOnFail);
    void RequestChartboost() {}
    void OnInterstitialFailed() {}
    void LogEvent(const std::string&) {}
    void ShowAdmobRewardedInterstitial(std::function<void()> onSuccessEvent);
    void RequestVideoAd();
    void ShowVideoAd();
    void ShowRewardedVideoAd(std::function<void()> onSuccessEvent);
    // With `showToast` false nothing happens when no video is loaded: no notice, no new request.
    void ShowRewardedVideoAd(std::function<void()> onSuccessEvent, bool showToast);
    void ShowAd();
    void ShowVideoNetworkAd(engine::GameObject* caller, bool isRewarded);
    // The second network never has a video: the adapter's rewarded video stands in, so a
    // child who said yes to a video gets one and its reward.
    void ShowVideoNetworkAd(std::function<void()> onSuccessEvent, bool isRewarded) override;
    bool IsVideoNetworkAdAvailabe() const { return false; }
    // Runs the stored callback, whatever `isSuccess` says; it stays stored.
    void CallBackMethod(bool isSuccess);
    void RequestNativeAd();
    bool IsNativeAdLoaded() const;
    void ShowNativeAd();
    void DismissNativeAd();

    // Ad-personalisation signals off, analytics collection off.
    void InitializeAnalytics();
    // Asks the geolocation service, then sets up the adapter whatever the answer.
    engine::Routine DetectCountry();

    // The grown-ups' gate or a dialog is up: no ad may show over it.
    static bool GameCovered();

private:
    bool Has(const char* what) const;
    // False, and says so, when the game is covered; every full-screen show asks it first.
    static bool Uncovered(const char* what);
    int sceneListener_ = 0;
};

}  // namespace game
