/*
 * Passes one call on to a whole list of tweens, in list order and without waiting for one to
 * finish before the next begins. The public methods differ only in the tween method they call;
 * ForEachTween does the walking and skips empty references.
 */
#include "game/components/tween_sequence.h"

#include "engine/reflect/type_info.h"

namespace game {

void TweenSequence::Describe(engine::TypeInfo<TweenSequence>& t) {
    t.Base<engine::Script>();
    t.Field("sequenceName", &TweenSequence::sequenceName);
    t.Field("testSequenceOnStart", &TweenSequence::testSequenceOnStart);
    t.Field("tweenSequence", &TweenSequence::tweenSequence);
    t.Method("BeginSequence", &TweenSequence::BeginSequence);
    t.Method("StopSequence", &TweenSequence::StopSequence);
    t.Method("ResetSequence", &TweenSequence::ResetSequence);
    t.Method("ResumeSequence", &TweenSequence::ResumeSequence);
    t.Method("ResetAndPlaySequence", &TweenSequence::ResetAndPlaySequence);
}
ENGINE_REGISTER(TweenSequence)

namespace {
// A tween that removed itself on completion is simply left out.
template <typename Fn>
void ForEachTween(const std::vector<engine::Ref<TweenBase>>& tweens, Fn fn) {
    // Copied: a tween's completion listener may change the list.
    const auto copy = tweens;
    // The reference is tested when its turn comes, so a tween that went away through an earlier
    // one's listener is skipped as well.
    for (const auto& tween : copy)
        if (tween) fn(*tween);
}
}  // namespace

void TweenSequence::Start() {
    if (testSequenceOnStart) BeginSequence();
}

void TweenSequence::BeginSequence() {
    ForEachTween(tweenSequence, [](TweenBase& t) { t.Begin(); });
}

void TweenSequence::StopSequence() {
    // Stop completes a tween, so this sends the tweens to their ends and does not hold them where
    // they are.
    ForEachTween(tweenSequence, [](TweenBase& t) { t.Stop(); });
}

void TweenSequence::ResetSequence() {
    ForEachTween(tweenSequence, [](TweenBase& t) { t.Reset(); });
}

void TweenSequence::ResumeSequence() {
    ForEachTween(tweenSequence, [](TweenBase& t) { t.Resume(); });
}

// Rewinds the clocks and clears `paused`, but does not touch isPlaying: a tween moves on from here
// only if it had been begun and has not ended.
void TweenSequence::ResetAndPlaySequence() {
    ResetSequence();
    ResumeSequence();
}

}  // namespace game
