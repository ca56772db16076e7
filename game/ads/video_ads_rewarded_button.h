#pragma once

#include <string>

#include "engine/core/script.h"

namespace game {

// A button of the second video network; it has nothing to show.
class VideoAdsRewardedButton : public engine::Script {
    ENGINE_COMPONENT(VideoAdsRewardedButton)

public:
    std::string zoneId;
    int rewardQty = 250;

    void ShowAd() {}
};

}  // namespace game
