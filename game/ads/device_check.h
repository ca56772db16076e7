#pragma once

namespace game {

// Whether the game runs on a tablet: a diagonal over 6.5 inches and a screen less than
// twice as long as it is high.
class DeviceCheck {
public:
    static bool isTablet();
    // A density of 0 or less says nothing of the size: not a tablet.
    static bool isTablet(int width, int height, float dpi);
};

}  // namespace game
