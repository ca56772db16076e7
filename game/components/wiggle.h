#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/fx/animation_curve.h"

namespace game {

// Jitters its object around its rest: each cycle goes out to a random point within `distance`
// and back, in `speed` seconds along `curve`. Stations start and stop it; a stop slows it to a
// four-second cycle and freezes it where it is.
class Wiggle : public engine::Script {
    ENGINE_COMPONENT(Wiggle)

public:
    static constexpr float kStep = 0.035f;
    static constexpr float kSpeedStep = 0.1f;
    static constexpr float kStoppedSpeed = 4;

    std::vector<engine::Vec3> curve{{0, 0, 0}, {1, 1, 0}};  // keys: time, value, slope
    engine::Vec3 distance;
    float speed = 1;
    bool canWiggle = false;

    void Start() override;
    void Update() override;

    void StartWiggle();
    void StopWiggle();

    float cycle() const { return speed; }
    engine::Vec3 target() const { return toPos; }
    engine::Vec3 rest() const { return startPos; }

private:
    void SetUp();
    void NewTarget();
    void AttainTargetSpeed();
    void ReleaseSpeed();

    engine::AnimationCurve shape_;
    engine::Vec3 startPos;
    engine::Vec3 toPos;
    float timeStart = 0;
    float targetSpeed = 1;
};

}  // namespace game
