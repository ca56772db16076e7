#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/fx/animation_curve.h"

namespace game {

// A self-driven tween: moves one value from a start to an end along `myCurve`, over
// `duration` after `delay`, on its own Update. Derived classes say what the value is.
class TweenBase : public engine::Script {
    ENGINE_COMPONENT(TweenBase)

public:
    using TweenCompletedEvent = engine::Event<>;
    enum class playStyles { Single = 0, PingPong = 1, Looping = 2, SingleAndSwitch = 3, PingPongOnce = 4 };

    std::string MyTweenName;
    playStyles myTweenType = playStyles::Single;
    // Keys as (time, value[, slope]); the default eases in and out.
    std::vector<engine::Vec3> myCurve{{0, 0, 0}, {1, 1, 0}};
    float delay = 0;
    float duration = 0.4f;
    float totalTime = 0;
    bool IgnoreTimeScale = false;
    float timer = 0;
    bool isPlaying = false;
    bool delayOver = false;
    bool isDone = false;
    float percentComplete = 0;
    bool playOnStart = false;
    bool playOnEnable = false;
    bool removeOnComplete = true;
    bool paused = false;
    float pingPongCount = 0;
    TweenCompletedEvent TweenCompleted;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    virtual void Begin();
    virtual void SwitchTargets();
    virtual void Completed();
    virtual void Pause();
    virtual void Stop();
    virtual void Resume();
    void Update() override;

    void BeginInstantly();
    void Reset();

protected:
    // Eased progress of the movement: the curve at the share of `duration` past the delay.
    float CurveProgress();
    // Turns a run in the middle of a SingleAndSwitch round around from the point it reached.
    void Reverse();

private:
    engine::AnimationCurve curve_;
    std::vector<engine::Vec3> builtKeys_{{0, 0, 0}, {1, 1, 0}};
};

}  // namespace game
