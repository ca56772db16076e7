#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class RewardedInterstitialAd;
}  // namespace engine

namespace game {

// The adapter's rewarded interstitial: loaded through the SDK's loader, the next one asked
// for once the shown one is dismissed, and never two loads at a time.
class RewardedInter {
public:
    explicit RewardedInter(std::string rewardedInterID);
    RewardedInter(const RewardedInter&) = delete;
    RewardedInter& operator=(const RewardedInter&) = delete;

    std::string rewardedInterID;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInter;
    bool isRewarded = false;
    engine::Ref<engine::GameObject> callSender;

    void RequestRewardedInter();
    void ShowRewardedInter(engine::GameObject* sender);
    bool IsAdLoaded() const { return rewardedInter != nullptr; }
    bool loading() const { return loading_; }

private:
    void Keep(std::shared_ptr<engine::RewardedInterstitialAd> ad);
    void Forget();

    bool loading_ = false;
    // Answers of the SDK's loader check it: the part may be gone by the time one arrives.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
