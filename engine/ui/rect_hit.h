#pragma once

#include "engine/core/math.h"

namespace engine {

class Transform;

// Screen-point tests against a rect as the camera sees it.
class RectHit {
public:
    // On the rect itself (rotation and scale included). A rect scaled flat or seen
    // edge-on covers nothing.
    static bool Contains(const Transform* rect, Vec2 screen);
    // Within the screen bounds of the rect's corners: what a mask clips to.
    static bool InBounds(const Transform* rect, Vec2 screen);
};

}  // namespace engine
