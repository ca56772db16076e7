/*
 * Moves the clock on by one frame, summing time in double so that small steps are not lost in long
 * runs.
 */
#include "engine/core/time.h"

namespace engine {

void Time::Advance(double step) {
    unscaledDeltaTime_ = static_cast<float>(step);
    unscaledTime_ += step;
    double scaled = step * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    ++frameCount_;
}

void Time::Reset() {
    time_ = unscaledTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
}

}  // namespace engine
