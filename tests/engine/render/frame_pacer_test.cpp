// The window's clock on simulated frame times: real time, capped, a pause not played.
#include <gtest/gtest.h>

#include "engine/render/frame_pacer.h"

namespace {

using engine::FramePacer;

TEST(FramePacerTest, StepsFollowRealTimeWithACap) {
    FramePacer pacer;
    struct Frame {
        const char* what;
        double at;
        double step;
    };
    const Frame frames[] = {
        {"the first frame", 10.0, FramePacer::kFirstStep},
        {"on time", 10.0 + 1.0 / 60, 1.0 / 60},
        {"a slow draw", 10.0 + 1.0 / 60 + 0.05, 0.05},
        {"fast again", 10.0 + 1.0 / 60 + 0.05 + 1.0 / 60, 1.0 / 60},
        {"a stall", 15.0, FramePacer::kMaxStep},
        {"the clock steps back", 14.0, 0.0},
        {"and on from where it was", 15.02, 0.02},
    };
    for (const Frame& f : frames) EXPECT_NEAR(pacer.Step(f.at), f.step, 1e-9) << f.what;
}

// At 2340 x 1080 the splash drew in 22 ms a frame and took 5.2 s for its 3.85: frames that
// take 22 ms each now advance the game 22 ms each.
TEST(FramePacerTest, SlowFramesKeepTheGameOnRealTime) {
    FramePacer pacer;
    double wall = 0, game = pacer.Step(wall);
    while (wall < 3.85) {
        wall += 0.022;
        game += pacer.Step(wall);
    }
    EXPECT_NEAR(game, wall + FramePacer::kFirstStep, 1e-9);
}

TEST(FramePacerTest, APauseIsNotPlayed) {
    FramePacer pacer;
    pacer.Step(1.0);
    pacer.Step(1.0 + 1.0 / 60);
    pacer.Restart(30.0);  // back after half a minute away
    EXPECT_NEAR(pacer.Step(30.0 + 1.0 / 60), 1.0 / 60, 1e-9);
}

}  // namespace
