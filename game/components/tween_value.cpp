/*
 * Interpolates `value` between two numbers with the clock and curve of TweenBase, and lands on
 * endValue when a run completes.
 */
#include "game/components/tween_value.h"

#include <algorithm>

#include "engine/reflect/type_info.h"

namespace game {

void TweenValue::Describe(engine::TypeInfo<TweenValue>& t) {
    t.Base<TweenBase>();
    t.Field("startValue", &TweenValue::startValue);
    t.Field("endValue", &TweenValue::endValue);
    t.Field("value", &TweenValue::value);
}
ENGINE_REGISTER(TweenValue)

void TweenValue::Begin() {
    if (isPlaying) {
        timer = 0;
        value = endValue;
        // Reverse sets the timer again from percentComplete, which the lines above leave alone: a
        // quarter into 2 seconds, the run goes on at 1.5. Other styles start over.
        if (myTweenType == playStyles::SingleAndSwitch) Reverse();
    }
    isPlaying = true;
}

// Leaves the timer alone, so new ends given during a run take effect at the point already reached.
void TweenValue::Begin(float start, float end) {
    startValue = start;
    endValue = end;
    isPlaying = true;
}

void TweenValue::SwitchTargets() {
    std::swap(startValue, endValue);
}

void TweenValue::Completed() {
    TweenBase::Completed();
    value = endValue;
}

void TweenValue::Update() {
    TweenBase::Update();
    if (!isPlaying || !delayOver) return;
    // A curve value of 1.1 counts as 1, so an overshoot is cut off at endValue.
    const float t = std::clamp(CurveProgress(), 0.0f, 1.0f);
    value = startValue + (endValue - startValue) * t;
}

}  // namespace game
