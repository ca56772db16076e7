#pragma once

namespace engine {

// The simulated clock. Scaled time stops at timeScale 0; unscaled time never stops.
class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeExact() { return time_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeExact() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    // Below 0, or not a number, is 0: a NaN here would stop every clock for good.
    static void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    static long frameCount() { return frameCount_; }

    // Driven by the main loop once a frame.
    static void Advance(double unscaledStep);
    static void Reset();

private:
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline long frameCount_ = 0;
};

}  // namespace engine
