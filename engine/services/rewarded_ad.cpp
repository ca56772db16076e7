/*
 * Ties the rewarded ad's public handlers to the load and show steps inherited from FullScreenAd.
 */
#include "engine/services/rewarded_ad.h"

#include "engine/services/mobile_ads.h"

namespace engine {

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(adUnitId));
}

RewardedAd::RewardedAd(const std::string& adUnitId) : FullScreenAd(MobileAds::kRewarded, "Rewarded video", adUnitId) {}

void RewardedAd::LoadAd(const AdRequest& request) {
    StartLoad(request, onAdLoaded, onAdFailedToLoad);
}

void RewardedAd::Show() {
    std::string why;
    // Each lambda tests and reads its handler when the event fires, so one assigned after Show
    // still runs and an unset one is skipped.
    const bool shown = Present(
        true, [this] { if (onAdOpening) onAdOpening(); },
        [this] { if (onUserEarnedReward) onUserEarnedReward(Reward{}); },
        [this] { if (onAdClosed) onAdClosed(); }, why);
    if (!shown) ReportLater(onAdFailedToShow, why);
}

}  // namespace engine
