/*
 * Keeps one rewarded ad in hand and passes its reward to the sender of the showing. A request
 * destroys the old ad, hooks a new one's events and loads it, and closing the ad requests the
 * next. Rewards go through Rewarded, where `isRewarded` stops repeats until a new request or
 * ShowRewardedVideo clears it.
 */
#include "game/ads/rewarded_video.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/rewarded_ad.h"
#include "game/ads/ad_mob_script.h"

namespace game {

using engine::Log;

RewardedVideo::RewardedVideo(std::string id) : videoID(std::move(id)) {}

void RewardedVideo::RequestRewardedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->Destroy();
    rewardBasedVideo = engine::RewardedAd::Create(videoID);
    engine::RewardedAd* ad = rewardBasedVideo.get();
    ad->onAdLoaded = [] { Log::Info("HandleRewardedAdLoaded event received"); };
    ad->onAdFailedToLoad = [](const engine::AdError& error) {
        Log::Info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
    };
    ad->onAdOpening = [] { Log::Info("HandleRewardedAdOpening event received"); };
    ad->onAdFailedToShow = [](const engine::AdError& error) {
        Log::Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
    };
    ad->onUserEarnedReward = [this](const engine::Reward&) { Rewarded(); };
    ad->onAdClosed = [this] {
        Log::Info("HandleRewardedAdClosed event received");
        RequestRewardedVideo();
    };
    ad->LoadAd(AdMobScript::createAdRequest());
    // The new ad may earn its own reward; with the flag left from the last ad, Rewarded would
    // swallow it.
    isRewarded = false;
}

void RewardedVideo::ShowRewardedVideo() {
    if (IsVideoAdLoaded()) {
        isRewarded = false;
        callSender = nullptr;
        rewardBasedVideo->Show();
    } else {
        RequestRewardedVideo();
        Log::Info("Reward based video ad is not ready yet.");
    }
}

void RewardedVideo::ShowVideoAd(engine::GameObject* sender) {
    // The sender is kept even when nothing can be shown. Unlike ShowRewardedVideo, this call does
    // not request an ad when none is loaded.
    callSender = sender;
    if (IsVideoAdLoaded()) rewardBasedVideo->Show();
}

bool RewardedVideo::IsVideoAdLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void RewardedVideo::Rewarded() {
    if (isRewarded) return;
    // Set before the sender is looked at, so a reward that nobody receives is spent as well.
    isRewarded = true;
    if (!callSender) {
        Log::Info("RewardedVideo: a reward with no sender to tell; nobody gets it");
        return;
    }
    callSender->SendMessage("CallBackMethod", true);
}

}  // namespace game
