/*
 * Measures where an object's graphics fall on the screen and works out where to put it beyond an
 * edge. ScreenBounds joins the boxes of the enabled graphics, each first cut down by the masks
 * around it, and the other methods build on that result.
 */
#include "engine/ui/stage.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine {

namespace {
// Tolerance in both directions: a box may stick out this far and still be wholly on screen, or
// reach in this far and still be wholly off.
constexpr float kSlack = 1;  // pixels
}

namespace {

void Box(const Transform* t, Vec2& lo, Vec2& hi) {
    bool first = true;
    for (const Vec3& c : t->GetWorldCorners()) {
        const Vec2 s = Camera::WorldToScreenPoint(c);
        lo = first ? s : Vec2{std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = first ? s : Vec2{std::max(hi.x, s.x), std::max(hi.y, s.y)};
        first = false;
    }
}

// What of the box the masks above `g` let show; false when nothing does.
bool ClipByMasks(const GameObject* g, Vec2& lo, Vec2& hi) {
    // Starts at the object itself, so a mask beside the graphic clips it too.
    for (const GameObject* up = g; up; up = up->Parent()) {
        const Mask* mask = up->GetComponent<Mask>();
        if (!mask || !mask->enabled() || !up->transform()->isRect()) continue;
        Vec2 mlo, mhi;
        Box(up->transform(), mlo, mhi);
        lo = {std::max(lo.x, mlo.x), std::max(lo.y, mlo.y)};
        hi = {std::min(hi.x, mhi.x), std::min(hi.y, mhi.y)};
        // Boxes that only touch share no area and count as fully clipped.
        if (lo.x >= hi.x || lo.y >= hi.y) return false;
    }
    return true;
}

}  // namespace

// Returns false and leaves lo and hi untouched when no graphic shows, so callers must check the
// result before reading them.
bool Stage::ScreenBounds(const GameObject* go, Vec2& lo, Vec2& hi) {
    bool any = false;
    go->Visit(false, [&](const GameObject* g) {
        const Graphic* graphic = g->GetComponent<Graphic>();
        if (!graphic || !graphic->enabled() || !g->transform()->isRect()) return true;
        Vec2 glo, ghi;
        Box(g->transform(), glo, ghi);
        if (!ClipByMasks(g, glo, ghi)) return true;
        lo = any ? Vec2{std::min(lo.x, glo.x), std::min(lo.y, glo.y)} : glo;
        hi = any ? Vec2{std::max(hi.x, ghi.x), std::max(hi.y, ghi.y)} : ghi;
        any = true;
        return true;
    });
    return any;
}

bool Stage::WhollyOnScreen(const GameObject* go) {
    Vec2 lo, hi;
    if (!ScreenBounds(go, lo, hi)) return false;
    return lo.x >= -kSlack && lo.y >= -kSlack && hi.x <= float(Screen::width()) + kSlack &&
           hi.y <= float(Screen::height()) + kSlack;
}

bool Stage::WhollyOffScreen(const GameObject* go) {
    Vec2 lo, hi;
    // With nothing to show, an object counts as off screen, and WhollyOnScreen is false for it.
    if (!ScreenBounds(go, lo, hi)) return true;
    return hi.x <= kSlack || hi.y <= kSlack || lo.x >= float(Screen::width()) - kSlack ||
           lo.y >= float(Screen::height()) - kSlack;
}

Vec3 Stage::OffStagePosition(const Transform* t, Edge edge, float margin) {
    const Vec3 at = t->localPosition();
    Vec2 lo, hi;
    // Without bounds there is no distance to work out, so the object keeps its place.
    if (!ScreenBounds(t->gameObject(), lo, hi)) return at;
    const float px = Screen::canvasScale();  // pixels per UI unit
    const float gap = margin * px;
    float dx = 0, dy = 0;  // pixels to move
    switch (edge) {
        // The far side of the box must clear the edge: with hi.x 300, margin 20 and scale 2 the
        // gap is 40 and dx is -340, which puts hi.x at -40.
        case Edge::Left: dx = -gap - hi.x; break;
        case Edge::Right: dx = float(Screen::width()) + gap - lo.x; break;
        case Edge::Bottom: dy = -gap - hi.y; break;
        case Edge::Top: dy = float(Screen::height()) + gap - lo.y; break;
    }
    // Pixels to the parent's local units: through the world, as the parent is scaled.
    const float ppu = Camera::pixelsPerWorldUnit();
    const Vec3 move{dx / ppu, dy / ppu, 0};
    Vec3 local = move;
    if (const Transform* p = t->parent()) {
        const Vec3 from = t->position();
        // Subtracting two converted points cancels the parent's own position and leaves the move
        // in its rotated and scaled units.
        local = p->InverseTransformPoint(from + move) - p->InverseTransformPoint(from);
    }
    // Only the axis of the chosen edge changes, so the object keeps its other coordinates even
    // under a rotated parent.
    if (edge == Edge::Left || edge == Edge::Right) return {at.x + local.x, at.y, at.z};
    return {at.x, at.y + local.y, at.z};
}

}  // namespace engine
