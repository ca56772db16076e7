#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

// Where things stand against the screen. The screen is wider than the 1280 x 720 reference frame
// on every phone wider than 16:9 and taller on a 4:3 tablet, so a place off stage is measured
// from the screen's edge, never written as a fixed x or y.
class Stage {
public:
    enum class Edge { Left, Right, Bottom, Top };
    // How far beyond the edge an object waits, in UI units: its shadow and a wobble stay hidden.
    static constexpr float kMargin = 40;

    // The screen-pixel box around everything the object shows: its own graphic and those of its
    // active descendants, each as far as the masks above it let it show. False when it shows
    // nothing.
    static bool ScreenBounds(const GameObject* go, Vec2& lo, Vec2& hi);
    // All it shows lies on the screen / none of it does (a pixel of slack for rounding).
    static bool WhollyOnScreen(const GameObject* go);
    static bool WhollyOffScreen(const GameObject* go);

    // The local position at which the object and all it shows lie `margin` UI units beyond
    // `edge`; the other axis is kept. Asked again after a resize, it answers for the new screen.
    static Vec3 OffStagePosition(const Transform* t, Edge edge, float margin = kMargin);
};

}  // namespace engine
