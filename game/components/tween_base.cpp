/*
 * Runs the clock shared by the tween classes. Begin in a derived class sets isPlaying; Update then
 * adds frame time to `timer` until it reaches `totalTime`, where the play style decides whether to
 * stop, repeat or turn back. A derived Update calls this one first and then takes the eased share
 * from CurveProgress while isPlaying and delayOver hold. Completed and SwitchTargets are virtual,
 * so the end of a pass here reaches the derived values.
 */
#include "game/components/tween_base.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

// The names follow the order of the enumerators, 0 to 4; a new style needs its name at the same
// place.
ENGINE_ENUM_NAMES(game::TweenBase::playStyles, "Single", "PingPong", "Looping", "SingleAndSwitch",
                  "PingPongOnce")

namespace game {

using playStyles = TweenBase::playStyles;

void TweenBase::Describe(engine::TypeInfo<TweenBase>& t) {
    t.Base<engine::Script>();
    t.Field("MyTweenName", &TweenBase::MyTweenName);
    t.Field("myTweenType", &TweenBase::myTweenType);
    t.Field("myCurve", &TweenBase::myCurve);
    t.Field("delay", &TweenBase::delay);
    t.Field("duration", &TweenBase::duration);
    t.Field("totalTime", &TweenBase::totalTime);
    t.Field("IgnoreTimeScale", &TweenBase::IgnoreTimeScale);
    t.Field("timer", &TweenBase::timer);
    t.Field("isPlaying", &TweenBase::isPlaying);
    t.Field("delayOver", &TweenBase::delayOver);
    t.Field("isDone", &TweenBase::isDone);
    t.Field("percentComplete", &TweenBase::percentComplete);
    t.Field("playOnStart", &TweenBase::playOnStart);
    t.Field("playOnEnable", &TweenBase::playOnEnable);
    t.Field("removeOnComplete", &TweenBase::removeOnComplete);
    t.Field("paused", &TweenBase::paused);
    t.Field("pingPongCount", &TweenBase::pingPongCount);
    t.Field("TweenCompleted", &TweenBase::TweenCompleted);
    t.Method("Begin", &TweenBase::Begin);
    t.Method("SwitchTargets", &TweenBase::SwitchTargets);
    t.Method("Completed", &TweenBase::Completed);
    t.Method("Pause", &TweenBase::Pause);
    t.Method("Stop", &TweenBase::Stop);
    t.Method("Resume", &TweenBase::Resume);
    t.Method("BeginInstantly", &TweenBase::BeginInstantly);
    t.Method("Reset", &TweenBase::Reset);
}
ENGINE_REGISTER(TweenBase)

void TweenBase::Awake() {
    isPlaying = false;
}

void TweenBase::Start() {
    if (playOnStart) Begin();
}

void TweenBase::OnEnable() {
    if (playOnEnable) Begin();
}

void TweenBase::Begin() {}

void TweenBase::SwitchTargets() {}

void TweenBase::Completed() {
    // A PingPongOnce run comes here at the end of both passes, which takes the count from 0 to 1
    // to 2: TweenCompleted is raised twice and the component is not removed.
    if (myTweenType != playStyles::PingPongOnce || pingPongCount > 2) {
        if (removeOnComplete) engine::Destroy(this);
    } else {
        pingPongCount += 1;
    }
    TweenCompleted.Invoke();
}

void TweenBase::Pause() {
    paused = true;
}

void TweenBase::Resume() {
    paused = false;
}

// Finishes the tween rather than freezing it: Completed is called even if nothing was playing, and
// the derived value jumps to its end. Pause is the call that keeps the place.
void TweenBase::Stop() {
    isPlaying = false;
    timer = 0;
    isDone = true;
    percentComplete = 1;
    Completed();
}

void TweenBase::BeginInstantly() {
    if (delay > 0) timer = delay;
    Begin();
}

void TweenBase::Reset() {
    percentComplete = 0;
    isDone = false;
    timer = 0;
}

void TweenBase::Update() {
    totalTime = duration + delay;
    if (paused || !isPlaying) return;

    timer += IgnoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // A tween of no length is complete at once rather than dividing by zero.
    percentComplete = totalTime > 0 ? timer / totalTime : 1;
    // `timer` includes the delay. With delay 1, duration 4 and timer 3, percentComplete is 3 / 5 =
    // 0.6, while CurveProgress evaluates the curve at 2 / 4 = 0.5.
    if (timer > delay) delayOver = true;
    if (timer < totalTime) return;

    switch (myTweenType) {
        case playStyles::Single:
            isPlaying = false;
            delayOver = false;
            timer = 0;
            isDone = true;
            percentComplete = 1;
            Completed();
            break;
        case playStyles::PingPong:
            timer = 0;
            SwitchTargets();
            // With no delay the flag stays set, so the derived Update still works out a value on
            // this frame, from the new start.
            if (delay > 0) delayOver = false;
            break;
        case playStyles::Looping:
            timer = 0;
            if (delay > 0) delayOver = false;
            break;
        case playStyles::SingleAndSwitch:
            isPlaying = false;
            delayOver = false;
            timer = 0;
            isDone = true;
            percentComplete = 1;
            // Must come before the switch: derived classes settle on their end value here, and
            // with the ends already exchanged they would jump back to the start. A tween meant to
            // be played back needs removeOnComplete off.
            Completed();
            // Stopped with the ends exchanged, so that the next Begin plays it back.
            SwitchTargets();
            percentComplete = 0;
            isDone = false;
            timer = 0;
            break;
        case playStyles::PingPongOnce:
            if (pingPongCount >= 2) break;
            timer = 0;
            Completed();
            SwitchTargets();
            if (delay > 0) delayOver = false;
            if (pingPongCount >= 2) {
                pingPongCount = 0;
                isPlaying = false;
                delayOver = false;
                isDone = true;
                percentComplete = 1;
                timer = 0;
            }
            break;
    }
}

float TweenBase::CurveProgress() {
    // The curve is rebuilt only when the keys differ from the last ones built, so an empty list is
    // reported once and not on every frame.
    if (myCurve != builtKeys_) {
        builtKeys_ = myCurve;
        if (myCurve.empty()) {
            engine::Log::Error(engine::Str(Type().name, " on \"", gameObject()->Path(),
                                           "\": myCurve has no keys; easing in and out instead"));
            curve_ = engine::AnimationCurve();
        } else {
            curve_ = engine::AnimationCurve(myCurve);
        }
    }
    // Without a length the movement is over as soon as the delay is.
    const float linear = duration > 0 ? (timer - delay) / duration : 1;
    return curve_.Evaluate(linear);
}

// With no delay and a symmetrical curve the value does not jump: on a straight curve, 0.3 of the
// way from 0 to 10 becomes 0.7 of the way from 10 to 0, which is 3 both times. Relies on an
// earlier Update having set totalTime.
void TweenBase::Reverse() {
    percentComplete = std::fabs(percentComplete - 1);
    timer = totalTime * percentComplete;
    SwitchTargets();
}

}  // namespace game
