/*
 * Tests a screen point against a rect in two ways: Contains works in the rect's own space,
 * InBounds on the box around its projected corners.
 */
#include "engine/ui/rect_hit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/platform/screen.h"

namespace engine {

bool RectHit::Contains(const Transform* rect, Vec2 screen) {
    const auto corners = rect->GetWorldCorners();
    // Twice the projected area: a tween that scales a button from 0 must not make a
    // zero-sized button catch taps at its pivot.
    const Vec2 a = corners[1].xy() - corners[0].xy();
    const Vec2 b = corners[3].xy() - corners[0].xy();
    if (std::fabs(a.x * b.y - a.y * b.x) < 1e-9f) return false;

    Vec3 world;
    if (!Camera::ScreenPointToWorldPointInRectangle(rect, screen, world)) return false;
    const Vec3 local = rect->InverseTransformPoint(world);
    const Rect r = rect->rect();
    // Edges are included, so a point on the border shared by two rects hits both.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

// Looser than Contains for a rotated rect: a 100 pixel square turned by 45 degrees accepts points
// in a box about 141 pixels wide, including its empty corners.
bool RectHit::InBounds(const Transform* rect, Vec2 screen) {
    const auto corners = rect->GetWorldCorners();
    Vec2 lo = Camera::WorldToScreenPoint(corners[0]);
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        const Vec2 s = Camera::WorldToScreenPoint(c);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return screen.x >= lo.x && screen.x <= hi.x && screen.y >= lo.y && screen.y <= hi.y;
}

}  // namespace engine
