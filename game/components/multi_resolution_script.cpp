/*
 * Fits an object once to a screen whose aspect differs from the design's. ScaleStep turns the
 * screen size into two aspect terms, and PositionStep moves the object about the camera. Both use
 * the quotient of the terms, Ratio, multiplying x by it and dividing y by it.
 */
#include "game/components/multi_resolution_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"

namespace game {

void MultiResolutionScript::Describe(engine::TypeInfo<MultiResolutionScript>& t) {
    using Self = MultiResolutionScript;
    t.Base<engine::Script>();
    t.Field("multiResScale", &Self::multiResScale);
    t.Field("multiResPosition", &Self::multiResPosition);
    t.Field("multiResStretch", &Self::multiResStretch);
    t.Field("multiResMaxRatio", &Self::multiResMaxRatio);
    t.Field("multiResMinRatio", &Self::multiResMinRatio);
    t.Field("multiResAvgRatio", &Self::multiResAvgRatio);
    t.Field("designAspectX", &Self::designAspectX);
    t.Field("designAspectY", &Self::designAspectY);
    t.Field("HUDCamera", &Self::HUDCamera);
}
ENGINE_REGISTER(MultiResolutionScript)

void MultiResolutionScript::Start() {
    // Scaling goes first because it writes the aspect terms that PositionStep reads; with scaling
    // off, the position uses the terms set in the scene.
    if (multiResScale) ScaleStep();
    if (multiResPosition) PositionStep();
}

void MultiResolutionScript::ScaleStep() {
    // Integer products, as the screen's pixels are counted.
    designAspectX = static_cast<float>(engine::Screen::width() * 1024);
    // The quotient of the products is the screen's aspect over the design's: 1080 by 1920 gives
    // 1105920 / 1474560 = 0.75, and 1536 by 2048 gives exactly 1.
    designAspectY = static_cast<float>(engine::Screen::height() * 768);
    const float r = Ratio();
    const engine::Vec3 s = transform()->localScale();
    // At ratio 0.75 a scale of (1, 1) gives a = 0.75 and b = 1.33: the maximum is 1.33, the
    // minimum 0.75, the average about 1.04.
    const float a = s.x * r, b = s.y / r;
    // The first flag set wins. With none set the scale stays as it was, though the aspect terms
    // have been overwritten.
    if (multiResStretch) {
        transform()->SetLocalScale({a, b, 0});
    } else if (multiResMaxRatio) {
        transform()->SetLocalScale({std::max(a, b), std::max(a, b), 0});
    } else if (multiResMinRatio) {
        transform()->SetLocalScale({std::min(a, b), std::min(a, b), 0});
    } else if (multiResAvgRatio) {
        transform()->SetLocalScale({(a + b) / 2, (a + b) / 2, 0});
    }
}

void MultiResolutionScript::PositionStep() {
    // A zero term would throw the object to infinity: the scene's values are wrong, say so.
    const float r = Ratio();
    // Zero over zero is NaN and any other term over zero is infinite, so isfinite catches both; `r
    // <= 0` catches a zero X term, by which getYVal would divide.
    if (!std::isfinite(r) || r <= 0) {
        engine::Log::Error(engine::Str("MultiResolutionScript on \"", gameObject()->Path(), "\": designAspectX ",
                                       designAspectX, " and designAspectY ", designAspectY,
                                       " make no aspect to move by"));
        return;
    }
    const engine::Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({getXVal(p.x), getYVal(p.y), p.z});
}

// Scales the distance from the camera: with the camera at 2, x = 10 and ratio 0.75, the result is
// 2 + 8 * 0.75 = 8. The ratio is checked in PositionStep, not here.
float MultiResolutionScript::getXVal(float x) const {
    const float cx = HUDCamera ? HUDCamera->position().x : 0;
    return cx + (x - cx) * Ratio();
}

// Divides where getXVal multiplies: with the camera at 0, y = 6 and ratio 0.75, the result is 8.
float MultiResolutionScript::getYVal(float y) const {
    const float cy = HUDCamera ? HUDCamera->position().y : 0;
    return cy + (y - cy) / Ratio();
}

}  // namespace game
