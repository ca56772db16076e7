#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class RewardedAd;
}  // namespace engine

namespace game {

// The adapter's rewarded video: its reward goes to the sender of the showing as the
// message "CallBackMethod", once per ad.
class RewardedVideo {
public:
    explicit RewardedVideo(std::string videoID);
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    std::string videoID;
    std::shared_ptr<engine::RewardedAd> rewardBasedVideo;
    bool isRewarded = false;
    engine::Ref<engine::GameObject> callSender;

    void RequestRewardedVideo();
    // Shows with no one to tell: a reward then goes to nobody, never to an earlier sender.
    void ShowRewardedVideo();
    void ShowVideoAd(engine::GameObject* sender);
    bool IsVideoAdLoaded() const;

private:
    void Rewarded();
};

}  // namespace game
