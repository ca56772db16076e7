#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "game/components/tween_base.h"

namespace game {

// Starts, stops, resets and resumes a set of tweens together, in list order.
class TweenSequence : public engine::Script {
    ENGINE_COMPONENT(TweenSequence)

public:
    std::string sequenceName;
    bool testSequenceOnStart = false;
    std::vector<engine::Ref<TweenBase>> tweenSequence;

    void Start() override;

    void BeginSequence();
    void StopSequence();
    void ResetSequence();
    void ResumeSequence();
    void ResetAndPlaySequence();
};

}  // namespace game
