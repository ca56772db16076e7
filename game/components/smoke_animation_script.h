#pragma once

#include "engine/core/math.h"
#include "engine/core/script.h"

namespace game {

// A smoke picture that rises, grows and fades, again and again, with a random rest between
// puffs.
class SmokeAnimationScript : public engine::Script {
    ENGINE_COMPONENT(SmokeAnimationScript)

public:
    static constexpr float kOwnY = -1;  // yPosFrom: the object's own local Y at the start
    static constexpr float kRise = 3.5f;
    static constexpr float kFadeIn = 1.5f;
    static constexpr float kFadeOut = 1.8f;
    static constexpr float kFadeOutDelay = 0.4f;
    static constexpr float kRest = 2;

    float yPosFrom = kOwnY;
    float yPosTo = 0;
    engine::Vec3 scaleFrom{0.4f, 0.4f, 0.4f};
    engine::Vec3 scaleTo{1, 1, 1};
    float startDelay = 0;
    int delayMin = 0;
    int delayMax = 0;

    void Start() override;
    void SmokeAnimation();
};

}  // namespace game
