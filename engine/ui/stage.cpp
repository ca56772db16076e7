#include "engine/ui/stage.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
constexpr float kSlack = 1;  // pixels
}

bool Stage::ScreenBounds(const GameObject* go, Vec2& lo, Vec2& hi) {
    bool any = false;
    go->Visit(false, [&](const GameObject* g) {
        const Graphic* graphic = g->GetComponent<Graphic>();
        if (!graphic || !graphic->enabled() || !g->transform()->isRect()) return true;
        for (const Vec3& c : g->transform()->GetWorldCorners()) {
            const Vec2 s = Camera::WorldToScreenPoint(c);
            lo = any ? Vec2{std::min(lo.x, s.x), std::min(lo.y, s.y)} : s;
            hi = any ? Vec2{std::max(hi.x, s.x), std::max(hi.y, s.y)} : s;
            any = true;
        }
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
    if (!ScreenBounds(go, lo, hi)) return true;
    return hi.x <= kSlack || hi.y <= kSlack || lo.x >= float(Screen::width()) - kSlack ||
           lo.y >= float(Screen::height()) - kSlack;
}

Vec3 Stage::OffStagePosition(const Transform* t, Edge edge, float margin) {
    const Vec3 at = t->localPosition();
    Vec2 lo, hi;
    if (!ScreenBounds(t->gameObject(), lo, hi)) return at;
    const float px = Screen::canvasScale();  // pixels per UI unit
    const float gap = margin * px;
    float dx = 0, dy = 0;  // pixels to move
    switch (edge) {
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
        local = p->InverseTransformPoint(from + move) - p->InverseTransformPoint(from);
    }
    if (edge == Edge::Left || edge == Edge::Right) return {at.x + local.x, at.y, at.z};
    return {at.x, at.y + local.y, at.z};
}

}  // namespace engine
