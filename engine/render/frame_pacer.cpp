#include "engine/render/frame_pacer.h"

#include <algorithm>

namespace engine {

double FramePacer::Step(double now) {
    if (!started_) {
        Restart(now);
        return kFirstStep;
    }
    const double step = std::clamp(now - last_, 0.0, kMaxStep);
    last_ = std::max(last_, now);  // a clock that steps back never gives a negative step
    return step;
}

void FramePacer::Restart(double now) {
    last_ = now;
    started_ = true;
}

}  // namespace engine
