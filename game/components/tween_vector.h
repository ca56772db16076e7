#pragma once

#include "engine/core/math.h"
#include "game/components/tween_base.h"

namespace game {

// Tweens a 3-vector; the curve is not clamped, so an overshooting curve overshoots the end.
class TweenVector : public TweenBase {
    ENGINE_COMPONENT(TweenVector)

public:
    engine::Vec3 startingVector;
    engine::Vec3 endVector;
    engine::Vec3 vector3Results;

    void Begin() override;
    void Begin(engine::Vec3 start, engine::Vec3 end);
    engine::Vec3 getVector3Results() const { return vector3Results; }
    void SwitchTargets() override;
    void Completed() override;
    void Update() override;
};

}  // namespace game
