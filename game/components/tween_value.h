#pragma once

#include "game/components/tween_base.h"

namespace game {

// Tweens a number; `value` holds the current result.
class TweenValue : public TweenBase {
    ENGINE_COMPONENT(TweenValue)

public:
    float startValue = 1;
    float endValue = 0;
    float value = 0;

    void Begin() override;
    void Begin(float start, float end);
    float getValueResults() const { return value; }
    void SwitchTargets() override;
    void Completed() override;
    void Update() override;
};

}  // namespace game
