/*
 * Resizes an object by the screen's pixel size against a shared design size. Awake runs the one
 * step that `mrComponent` chooses, and both steps take their multipliers from Factors. Each step
 * starts from the object's current values, so calling it a second time applies the ratio again.
 */
#include "game/components/multi_res.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"

ENGINE_ENUM_NAMES(game::MultiRes::Types, "Min", "Max", "Average", "Stretch")
ENGINE_ENUM_NAMES(game::MultiRes::MultiResComponent, "Scale", "Rect")

namespace game {

// GetMultiResX and GetMultiResY divide by these, so neither may be 0. A change does not reach
// objects already adapted.
engine::Vec2 MultiRes::designResolution{640, 960};

void MultiRes::Describe(engine::TypeInfo<MultiRes>& t) {
    t.Base<engine::Script>();
    t.Field("type", &MultiRes::type);
    t.Field("mrComponent", &MultiRes::mrComponent);
    t.Method("DoMultiResScale", &MultiRes::DoMultiResScale);
    t.Method("DoMultiResRect", &MultiRes::DoMultiResRect);
}
ENGINE_REGISTER(MultiRes)

float MultiRes::GetMultiResX(float x) {
    return static_cast<float>(engine::Screen::width()) / designResolution.x * x;
}

float MultiRes::GetMultiResY(float y) {
    return static_cast<float>(engine::Screen::height()) / designResolution.y * y;
}

void MultiRes::Awake() {
    image = gameObject()->GetComponent<engine::Image>();
    // Must be set before DoMultiResRect runs, which gives up without it.
    rect = transform();
    if (mrComponent == MultiResComponent::Rect) DoMultiResRect();
    if (mrComponent == MultiResComponent::Scale) DoMultiResScale();
}

// On a 1280 by 1440 screen an object of scale (1, 1) has fx 2 and fy 1.5: Min gives 1.5 for both,
// Max 2, Average 1.75, and Stretch keeps the two apart.
engine::Vec2 MultiRes::Factors() const {
    const engine::Vec3 s = transform()->localScale();
    float fx = GetMultiResX(s.x), fy = GetMultiResY(s.y);
    switch (type) {
        case Types::Min: fx = fy = std::min(fx, fy); break;
        case Types::Max: fx = fy = std::max(fx, fy); break;
        case Types::Average: fx = fy = (fx + fy) / 2; break;
        case Types::Stretch: break;
    }
    return {fx, fy};
}

void MultiRes::DoMultiResScale() {
    const engine::Vec2 f = Factors();
    transform()->SetLocalScale({f.x, f.y, 0});
}

void MultiRes::DoMultiResRect() {
    if (!rect || !rect->isRect()) {
        engine::Log::Error(engine::Str("MultiRes on \"", gameObject()->Path(), "\": mrComponent is Rect but it has no rect"));
        return;
    }
    const engine::Vec2 f = Factors();
    const engine::Vec2 size = rect->sizeDelta();
    // The factors include the local scale: under Stretch, a width of 100 at scale 2 and a screen
    // ratio of 1.5 becomes 300.
    rect->SetSizeDelta({f.x * size.x, f.y * size.y});
}

}  // namespace game
