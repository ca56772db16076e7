#pragma once

namespace engine {

// The window's game clock: each frame steps the game by the real time since the frame
// before, so slow drawing does not play the game in slow motion; the step is capped, so a
// stall (a window dragged, a machine busy) does not throw the game forward. Headless runs
// keep their fixed step and never use this.
class FramePacer {
public:
    static constexpr double kFirstStep = 1.0 / 60.0;
    static constexpr double kMaxStep = 0.1;

    // The step for the frame that begins at `now`, in seconds on any steady clock.
    double Step(double now);
    // Starts counting again from `now`, as after a pause: the time away is not played.
    void Restart(double now);

private:
    double last_ = 0;
    bool started_ = false;
};

}  // namespace engine
