/*
 * Sorts a screen into tablet or not from its pixel size and density, one overload feeding the live
 * screen's values to the other.
 */
#include "game/ads/device_check.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"

namespace game {

namespace {
constexpr float kTabletInches = 6.5f;
constexpr int kTabletRatio = 2;
}  // namespace

bool DeviceCheck::isTablet() {
    return isTablet(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}

bool DeviceCheck::isTablet(int width, int height, float dpi) {
    // Written as a negation so that a NaN density is refused too.
    if (!(dpi > 0) || width <= 0 || height <= 0) return false;
    const float diagonal = std::sqrt(std::pow(width / dpi, 2.0f) + std::pow(height / dpi, 2.0f));
    // Integer division drops the fraction: 1920 by 1080 gives 1 and passes, 2400 by 1080 gives 2
    // and does not.
    const int ratio = std::max(width, height) / std::min(width, height);
    return diagonal > kTabletInches && ratio < kTabletRatio;
}

}  // namespace game
