/*
 * Keeps one rewarded interstitial ready and reports an earned reward to the object that asked for
 * the showing. A request drops the held ad and starts a load, the answer goes to Keep, which
 * stores the ad and hooks its events, and a dismissal requests the next. After a failed load or
 * presentation nothing is held, and the next request or showing starts over.
 */
#include "game/ads/rewarded_inter.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/rewarded_interstitial_ad.h"
#include "game/ads/ad_mob_script.h"

namespace game {

using engine::Log;

RewardedInter::RewardedInter(std::string id) : rewardedInterID(std::move(id)) {}

void RewardedInter::RequestRewardedInter() {
    // Runs even while a load is under way, so after a request IsAdLoaded stays false until a load
    // succeeds.
    Forget();
    isRewarded = false;
    // One load at a time: a second answer would replace the first ad while it shows.
    if (loading_) return;
    loading_ = true;
    // A weak pointer does not prolong `life_`: it expires with this object, and the callbacks test
    // it before they touch `this`.
    std::weak_ptr<int> alive = life_;
    engine::RewardedInterstitialAd::Load(
        rewardedInterID, AdMobScript::createAdRequest(),
        [this, alive](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            if (alive.expired()) return;
            // Cleared before the error is looked at, or one failed load would block every later
            // request.
            loading_ = false;
            if (error) {
                Log::Info("Rewarded Interstitial ad load failed with error: " + error->message);
                return;
            }
            Keep(std::move(ad));
            Log::Info("Rewarded Interstitial ad loaded.");
        });
}

void RewardedInter::Keep(std::shared_ptr<engine::RewardedInterstitialAd> ad) {
    rewardedInter = std::move(ad);
    engine::RewardedInterstitialAd* a = rewardedInter.get();
    a->onAdFailedToPresentFullScreenContent = [this](const engine::AdError&) {
        Log::Info("Rewarded interstitial ad has failed to present.");
        Forget();
    };
    a->onAdDidPresentFullScreenContent = [] { Log::Info("Rewarded interstitial ad has presented."); };
    a->onAdDidDismissFullScreenContent = [this] {
        Log::Info("Rewarded interstitial ad has dismissed presentation.");
        RequestRewardedInter();
    };
    a->onPaidEvent = [](long) { Log::Info("Rewarded interstitial ad has received a paid event."); };
}

// May be called with no ad held, as on the first request.
void RewardedInter::Forget() {
    if (rewardedInter) rewardedInter->Destroy();
    rewardedInter.reset();
}

void RewardedInter::ShowRewardedInter(engine::GameObject* sender) {
    // Kept even when no ad is ready; a later call overwrites it, so only the latest sender is
    // told.
    callSender = sender;
    if (!rewardedInter) {
        RequestRewardedInter();
        Log::Info("Rewarded inter ad is not ready yet.");
        return;
    }
    std::weak_ptr<int> alive = life_;
    rewardedInter->Show([this, alive](const engine::Reward&) {
        if (alive.expired()) return;
        // The next ad is asked for when this one is dismissed, not here as well.
        isRewarded = true;
        // The sender is looked up when the reward arrives, not when the ad was shown, so it may be
        // empty by now. `isRewarded` is set either way.
        if (!callSender) {
            Log::Info("RewardedInter: a reward with no sender to tell; nobody gets it");
            return;
        }
        callSender->SendMessage("CallBackMethod", true);
    });
}

}  // namespace game
