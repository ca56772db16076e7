/*
 * Loads a rewarded interstitial through one static call that answers with the ad or an error, then
 * shows it and routes the events to its handlers.
 */
#include "engine/services/rewarded_interstitial_ad.h"

#include "engine/services/mobile_ads.h"

namespace engine {

RewardedInterstitialAd::RewardedInterstitialAd(const std::string& adUnitId)
    : FullScreenAd(MobileAds::kRewardedInterstitial, "Rewarded interstitial", adUnitId) {}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, Loaded done) {
    std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(adUnitId));
    // The loader holds the ad until it answers; the game keeps it from then on.
    ad->StartLoad(request, [ad, done = std::move(done)](const std::string& error) mutable {
        // Moving the pointer out empties this closure, so it stops owning the ad once the call
        // returns, however long the closure itself lives.
        std::shared_ptr<RewardedInterstitialAd> held = std::move(ad);
        if (!done) return;
        if (error.empty()) {
            done(held, nullptr);
        } else {
            // The error sits on this stack frame, so the pointer handed to done is good only
            // during that call.
            const AdError e = AdError::FromMessage(error);
            done(nullptr, &e);
        }
    });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> userEarnedReward) {
    std::string why;
    const bool shown = Present(
        true,
        [this] {
            if (onAdDidPresentFullScreenContent) onAdDidPresentFullScreenContent();
            if (onPaidEvent) onPaidEvent(0);
        },
        [userEarnedReward] { if (userEarnedReward) userEarnedReward(Reward{}); },
        [this] { if (onAdDidDismissFullScreenContent) onAdDidDismissFullScreenContent(); }, why);
    if (!shown) ReportLater(onAdFailedToPresentFullScreenContent, why);
}

}  // namespace engine
