#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_error.h"
#include "engine/services/full_screen_ad.h"
#include "engine/services/reward.h"

namespace engine {

// A full-screen test video shown between scenes that grants a reward at its end. It is
// loaded through Load, which answers with the ad or an error.
class RewardedInterstitialAd : public FullScreenAd {
public:
    using Loaded = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, Loaded done);

    std::function<void(const AdError&)> onAdFailedToPresentFullScreenContent;
    std::function<void()> onAdDidPresentFullScreenContent;
    std::function<void()> onAdDidDismissFullScreenContent;
    // The value the ad earned; a test ad earns nothing.
    std::function<void(long micros)> onPaidEvent;

    void Show(std::function<void(const Reward&)> userEarnedReward);

private:
    explicit RewardedInterstitialAd(const std::string& adUnitId);
};

}  // namespace engine
