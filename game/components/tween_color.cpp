/*
 * Blends between two colours on the clock of TweenBase and copies the result to the graphics of
 * its own object while the tween is playing. Awake finds those graphics, Begin starts a run or
 * turns a running SingleAndSwitch round, and Update first lets the base advance the time, then
 * mixes colorResults and hands it out.
 */
#include "game/components/tween_color.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

void TweenColor::Describe(engine::TypeInfo<TweenColor>& t) {
    t.Base<TweenBase>();
    t.Field("startingColor", &TweenColor::startingColor);
    t.Field("endColor", &TweenColor::endColor);
    t.Field("colorResults", &TweenColor::colorResults);
    t.Field("imageColor", &TweenColor::imageColor);
    t.Field("textColor", &TweenColor::textColor);
    t.Field("materialColor", &TweenColor::materialColor);
}
ENGINE_REGISTER(TweenColor)

void TweenColor::Awake() {
    TweenBase::Awake();
    imageColor = gameObject()->GetComponent<engine::Image>();
    textColor = gameObject()->GetComponent<engine::Text>();
    // Cleared first, so that a reference set earlier does not survive when the object has no third
    // graphic.
    materialColor = nullptr;
    for (engine::Graphic* g : gameObject()->GetComponents<engine::Graphic>()) {
        if (g != imageColor.get() && g != textColor.get()) {
            materialColor = g;
            break;
        }
    }
}

void TweenColor::Begin() {
    if (isPlaying && myTweenType == playStyles::SingleAndSwitch) Reverse();
    isPlaying = true;
}

// Exchanges the set fields themselves, so after an odd number of turns startingColor holds what
// was given as endColor.
void TweenColor::SwitchTargets() {
    std::swap(startingColor, endColor);
}

void TweenColor::Completed() {
    colorResults = endColor;
}

void TweenColor::Update() {
    TweenBase::Update();
    if (isPlaying && delayOver) {
        const float t = std::clamp(CurveProgress(), 0.0f, 1.0f);
        // Alpha is mixed like the other channels. A channel going from 0.2 to 1 stands at 0.2 +
        // 0.8 * 0.25 = 0.4 when t is 0.25.
        colorResults = {startingColor.r + (endColor.r - startingColor.r) * t,
                        startingColor.g + (endColor.g - startingColor.g) * t,
                        startingColor.b + (endColor.b - startingColor.b) * t,
                        startingColor.a + (endColor.a - startingColor.a) * t};
    }
    if (isPlaying && (delayOver || delay == 0)) {
        if (imageColor) imageColor->color = colorResults;
        if (materialColor) materialColor->color = colorResults;
        if (textColor) textColor->color = colorResults;
    }
}

}  // namespace game
