/*
 * Sways a transform around a home position: out to a random point and back, then out to the next.
 * NewTarget begins an excursion, and Update derives the position from the time since timeStart.
 * `speed` is the length of an excursion in seconds, so a larger number means slower movement.
 * After StopWiggle the object keeps moving while ReleaseSpeed raises that number step by step, and
 * canWiggle is cleared only at the end.
 */
#include "game/components/wiggle.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace game {

using engine::Vec3;

void Wiggle::Describe(engine::TypeInfo<Wiggle>& t) {
    t.Base<engine::Script>();
    t.Field("curve", &Wiggle::curve);
    t.Field("distance", &Wiggle::distance);
    t.Field("speed", &Wiggle::speed);
    t.Field("canWiggle", &Wiggle::canWiggle);
    t.Method("StartWiggle", &Wiggle::StartWiggle);
    t.Method("StopWiggle", &Wiggle::StopWiggle);
    t.Method("AttainTargetSpeed", &Wiggle::AttainTargetSpeed);
    t.Method("ReleaseSpeed", &Wiggle::ReleaseSpeed);
}
ENGINE_REGISTER(Wiggle)

void Wiggle::Start() {
    SetUp();
    if (canWiggle) StartWiggle();
}

void Wiggle::SetUp() {
    shape_ = engine::AnimationCurve(curve);
    // The present local position becomes the home. It has to be read before NewTarget, which
    // measures its offset from it.
    startPos = transform()->localPosition();
    NewTarget();
    targetSpeed = speed;
    if (canWiggle) {
        CancelInvoke("AttainTargetSpeed");
        InvokeRepeating("AttainTargetSpeed", kStep, kStep);
    }
}

void Wiggle::NewTarget() {
    // With distance.x at 2 and a draw of -0.5, the target lies at -1 from the home on x. Measuring
    // from the home and not from the last target keeps the object from wandering off.
    toPos = startPos + Vec3{engine::Random::Range(-1.0f, 1.0f) * distance.x, engine::Random::Range(-1.0f, 1.0f) * distance.y,
                            engine::Random::Range(-1.0f, 1.0f) * distance.z};
    timeStart = engine::Time::time();
}

void Wiggle::StartWiggle() {
    // A stop still slowing down would fight the start.
    CancelInvoke("ReleaseSpeed");
    SetUp();
    // SetUp may have started this timer already; a second one would double the rate of the steps.
    CancelInvoke("AttainTargetSpeed");
    InvokeRepeating("AttainTargetSpeed", kStep, kStep);
    canWiggle = true;
}

void Wiggle::StopWiggle() {
    CancelInvoke("AttainTargetSpeed");
    CancelInvoke("ReleaseSpeed");
    InvokeRepeating("ReleaseSpeed", kStep, kStep);
}

void Wiggle::Update() {
    if (!canWiggle || speed <= 0) return;
    const float p = (engine::Time::time() - timeStart) / speed;
    const float a = shape_.Evaluate(p);
    if (p > 1) {
        NewTarget();
        return;
    }
    // On a straight curve p = 0.25 gives b = 0.5, halfway out, and p = 0.75 gives 0.5 again,
    // halfway back. The two halves meet at toPos if the curve passes through 0.5 at p = 0.5.
    if (p < 0.5f) {
        const float b = std::clamp(2 * a, 0.0f, 1.0f);
        transform()->SetLocalPosition(startPos + (toPos - startPos) * b);
    } else {
        const float b = std::clamp(2 * (a - 0.5f), 0.0f, 1.0f);
        transform()->SetLocalPosition(toPos + (startPos - toPos) * b);
    }
}

void Wiggle::AttainTargetSpeed() {
    if (speed > targetSpeed) {
        speed -= kSpeedStep;
    } else {
        // The last step may have gone past the target, so the closing call sets it exactly.
        CancelInvoke("AttainTargetSpeed");
        speed = targetSpeed;
    }
}

void Wiggle::ReleaseSpeed() {
    if (speed < kStoppedSpeed) {
        speed += kSpeedStep;
    } else {
        CancelInvoke("ReleaseSpeed");
        speed = kStoppedSpeed;
        canWiggle = false;
    }
}

}  // namespace game
