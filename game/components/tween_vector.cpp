/*
 * Moves vector3Results from startingVector to endVector with the clock and curve of TweenBase.
 * Both forms of Begin rewind the clock, except in the middle of a SingleAndSwitch run, which is
 * turned round instead.
 */
#include "game/components/tween_vector.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/reflect/type_info.h"

namespace game {

void TweenVector::Describe(engine::TypeInfo<TweenVector>& t) {
    t.Base<TweenBase>();
    t.Field("startingVector", &TweenVector::startingVector);
    t.Field("endVector", &TweenVector::endVector);
    t.Field("vector3Results", &TweenVector::vector3Results);
}
ENGINE_REGISTER(TweenVector)

void TweenVector::Begin() {
    if (isPlaying && myTweenType == playStyles::SingleAndSwitch) {
        engine::Log::Info(engine::Str("I was ", percentComplete, "% complete. After switching I will be ",
                                      std::fabs(percentComplete - 1), " % complete"));
        Reverse();
    } else {
        Reset();
    }
    isPlaying = true;
}

void TweenVector::Begin(engine::Vec3 start, engine::Vec3 end) {
    if (isPlaying && myTweenType == playStyles::SingleAndSwitch) {
        Reverse();
    } else {
        Reset();
    }
    // Set after Reverse, which exchanges the old ends; what remains of it is the mirrored timer,
    // so a run 0.3 done goes on at 0.7 of the new way.
    startingVector = start;
    endVector = end;
    isPlaying = true;
}

void TweenVector::SwitchTargets() {
    std::swap(startingVector, endVector);
}

void TweenVector::Completed() {
    TweenBase::Completed();
    vector3Results = endVector;
}

void TweenVector::Update() {
    TweenBase::Update();
    if (!isPlaying || !delayOver) return;
    // Going from 0 to 10, a curve value of 1.1 gives 11.
    vector3Results = startingVector + (endVector - startingVector) * CurveProgress();
}

}  // namespace game
