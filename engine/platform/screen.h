#pragma once

#include <functional>

#include "engine/core/math.h"

namespace engine {

class Transform;

// The screen in pixels, origin at the bottom left, and the one UI canvas drawn over it. The
// 1280 x 720 reference frame always shows whole: a screen wider than 16:9 matches its height
// and shows more at the sides, a narrower one (4:3) matches its width and shows more above and
// below.
class Screen {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    static int width();
    static int height();
    static float dpi();
    // A resize tells every listener (canvases re-lay their rects).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static int AddResizeListener(std::function<void()> listener);
    static void RemoveResizeListener(int id);

    // Pixels per UI unit.
    static float canvasScale();
    // The canvas in UI units: at least the reference frame, the rest as the screen's shape gives.
    static Vec2 canvasSize();
    // Whether a pixel lies on the screen (edges included).
    static bool Contains(Vec2 pixel);
};

// The orthographic camera at (0, 0, -10) looking along +z, fitted like the canvas: half-height
// 5 world units at 16:9 and wider, more on narrower screens. The canvas plane is 100 units in
// front of it, so 1 world unit is 72 UI units at every shape.
class Camera {
public:
    // The half-height at 16:9 and wider.
    static constexpr float kHalfHeight = 5;
    static constexpr float kZ = -10;
    static constexpr float kCanvasDistance = 100;
    static constexpr float kUiUnitsPerWorldUnit = Screen::kReferenceHeight / (2 * kHalfHeight);

    static float pixelsPerWorldUnit();
    // What the camera sees on this screen, in world units from its centre.
    static float halfHeight();
    static float halfWidth();
    // A screen point to the world point at depth `z`.
    static Vec3 ScreenToWorldPoint(Vec2 screen, float z = 0);
    static Vec2 WorldToScreenPoint(Vec3 world);
    // The world point under `screen` on the plane of `rect`; false when that plane is seen edge-on.
    static bool ScreenPointToWorldPointInRectangle(const Transform* rect, Vec2 screen, Vec3& world);
};

}  // namespace engine
