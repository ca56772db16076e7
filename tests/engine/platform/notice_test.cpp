/*
 * Checks the timing of the short on-screen notice: its fades, its length, replacement and reset.
 * Tests show a notice, step the world to a chosen moment on the unscaled clock and read back the
 * text and opacity.
 */
#include "engine/platform/notice.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::Notice;
using engine::Time;
using engine::World;

// Each test starts on a fresh clock. StepTo advances in frames of 1/60 s and allows 1e-9 for
// rounding, so a sum that falls just short of the target does not cost an extra frame.
class NoticeTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    // Steps to `seconds` of unscaled time after the notice was shown at 0.
    static void StepTo(double seconds) {
        while (Time::unscaledTimeExact() + 1e-9 < seconds) World::Step(1.0 / 60);
    }
};

TEST_F(NoticeTest, FadesInStaysAboutTwoSecondsAndFadesOut) {
    std::string text;
    float alpha = -1;
    EXPECT_FALSE(Notice::Current(text, alpha));
    Notice::Show("Error! Internet not Connected");

    // The values fit a 2 s notice with fades of 0.25 s: 0.125 / 0.25 gives 0.5 on the way in, and
    // (2 - 1.99) / 0.25 gives 0.04 on the way out.
    struct Case {
        double at;
        bool showing;
        float alpha;
    } cases[] = {
        {0.125, true, 0.5f}, {0.25, true, 1},     {1.0, true, 1},   {1.75, true, 1},
        {1.875, true, 0.5f}, {1.99, true, 0.04f}, {2.02, false, 0}, {3.0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        StepTo(c.at);
        ASSERT_EQ(Notice::Current(text, alpha), c.showing);
        if (!c.showing) continue;
        EXPECT_EQ(text, "Error! Internet not Connected");
        // One frame changes a fade by (1/60) / 0.25, about 0.067, so the tolerance allows for
        // stopping up to a frame late.
        EXPECT_NEAR(alpha, c.alpha, 0.07f);
    }
}

TEST_F(NoticeTest, RunsOnUnscaledTimeWhileTheGameIsFrozen) {
    Time::SetTimeScale(0);
    Notice::Show("Snapshot saved to gallery!");
    std::string text;
    float alpha;
    StepTo(1);
    EXPECT_TRUE(Notice::Current(text, alpha));
    EXPECT_EQ(Time::time(), 0) << "scaled time stood still";
    StepTo(2.1);
    EXPECT_FALSE(Notice::Current(text, alpha));
}

TEST_F(NoticeTest, ANewNoticeReplacesTheOneShowing) {
    Notice::Show("first");
    StepTo(1.5);
    Notice::Show("second");
    std::string text;
    float alpha;
    // The second notice started at 1.5, so it is 1 s old here and fully opaque, and it ends at
    // about 3.5.
    StepTo(2.5);  // past the first one's end
    ASSERT_TRUE(Notice::Current(text, alpha));
    EXPECT_EQ(text, "second");
    EXPECT_FLOAT_EQ(alpha, 1);
    StepTo(3.6);
    EXPECT_FALSE(Notice::Current(text, alpha));
}

TEST_F(NoticeTest, AVeryShortNoticeStillFadesInAndOut) {
    // The 0.1 s asked for is stretched to two fades of 0.25 s, with the peak at 0.25 and the end
    // at 0.5.
    Notice::Show("blink", 0.1f);
    std::string text;
    float alpha;
    StepTo(0.25);
    ASSERT_TRUE(Notice::Current(text, alpha)) << "lasts at least its two fades";
    EXPECT_NEAR(alpha, 1, 0.07f);
    StepTo(0.52);
    EXPECT_FALSE(Notice::Current(text, alpha));
}

TEST_F(NoticeTest, ResetClearsIt) {
    Notice::Show("gone");
    World::Step(1.0 / 60);
    World::Reset();
    std::string text;
    float alpha;
    EXPECT_FALSE(Notice::Current(text, alpha));
    StepTo(0.5);
    EXPECT_FALSE(Notice::Current(text, alpha)) << "the old one does not come back on the new clock";
}

}  // namespace
