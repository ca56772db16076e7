#include "engine/services/rewarded_ad.h"

#include "engine/services/mobile_ads.h"

namespace engine {

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(adUnitId));
}

RewardedAd::RewardedAd(const std::string& adUnitId) : FullScreenAd(MobileAds::kRewarded, "Rewarded video", adUnitId) {}

void RewardedAd::LoadAd(const AdRequest& request) {
    StartLoad(request, [this](const std::string& error) {
        if (error.empty()) {
            if (onAdLoaded) onAdLoaded();
        } else if (onAdFailedToLoad) {
            onAdFailedToLoad(AdError::FromMessage(error));
        }
    });
}

void RewardedAd::Show() {
    std::string why;
    const bool shown = Present(
        true, [this] { if (onAdOpening) onAdOpening(); },
        [this] { if (onUserEarnedReward) onUserEarnedReward(Reward{}); },
        [this] { if (onAdClosed) onAdClosed(); }, why);
    if (shown) return;
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    MobileAds::Post([self, why] {
        auto ad = std::static_pointer_cast<RewardedAd>(self.lock());
        if (ad && ad->onAdFailedToShow) ad->onAdFailedToShow(AdError{1, why});
    });
}

}  // namespace engine
