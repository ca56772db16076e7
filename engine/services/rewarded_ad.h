#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_error.h"
#include "engine/services/full_screen_ad.h"
#include "engine/services/reward.h"

namespace engine {

// A full-screen test video with a countdown: the reward comes only when it has run to its
// end; closing it earlier gives none.
class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(const std::string& adUnitId);

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;

    void LoadAd(const AdRequest& request);
    // Not loaded, or another ad showing: onAdFailedToShow.
    void Show();

private:
    explicit RewardedAd(const std::string& adUnitId);
};

}  // namespace engine
