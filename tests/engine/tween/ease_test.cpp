/*
 * Checks the easing curves in three ways: against values worked out by hand, at and beyond both
 * ends together with the round trip from ease to name and back, and by the symmetry inside each
 * family. The last two tests walk the enum by number, so they lean on its order: InOutBounce comes
 * last, and from InQuad on each family stands as in, out, in-out.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

// One point on a curve. For InBack at 0.5 the cubic form gives 2.70158 * 0.125 - 1.70158 * 0.25 =
// -0.0876975, which shows that a value may leave the range 0 to 1 between the ends.
struct Sample {
    Ease ease;
    float t;
    double expected;
};

// Worked out by hand from the textbook forms (back overshoot 1.70158, elastic period 1/3 and 1/4.5).
const Sample kSamples[] = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InQuad, 0.3f, 0.09},
    {Ease::OutQuad, 0.3f, 0.51},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.4f, 0.064},
    {Ease::OutCubic, 0.4f, 0.784},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InOutQuart, 0.75f, 0.96875},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.2f, 0.67232},
    {Ease::InOutQuint, 0.25f, 0.015625},
    {Ease::InSine, 0.5f, 0.2928932188},
    {Ease::OutSine, 0.5f, 0.7071067812},
    {Ease::InOutSine, 0.25f, 0.1464466094},
    {Ease::InExpo, 0.5f, 0.03125},
    {Ease::OutExpo, 0.5f, 0.96875},
    {Ease::InOutExpo, 0.25f, 0.015625},
    {Ease::InCirc, 0.5f, 0.1339745962},
    {Ease::OutCirc, 0.5f, 0.8660254038},
    {Ease::InOutCirc, 0.75f, 0.9330127019},
    {Ease::InBack, 0.5f, -0.0876975},
    {Ease::OutBack, 0.5f, 1.0876975},
    {Ease::InOutBack, 0.25f, -0.09968184375},
    {Ease::InElastic, 0.5f, -0.015625},
    {Ease::OutElastic, 0.3f, 0.875},
    {Ease::InOutElastic, 0.75f, 0.9880305556},
    {Ease::OutBounce, 0.5f, 0.765625},
    {Ease::OutBounce, 0.9f, 0.988125},
    {Ease::InBounce, 0.5f, 0.234375},
    {Ease::InOutBounce, 0.25f, 0.1171875},
};

TEST(EaseTest, SamplesMatchTheClosedForms) {
    for (const Sample& s : kSamples)
        EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 2e-6) << engine::EaseName(s.ease) << " at " << s.t;
}

TEST(EaseTest, EveryEaseIsExactAtItsEndsAndNamedForTheNamedTweens) {
    // Runs from 0 up to InOutBounce, so an ease added after InOutBounce would go untested here
    // until the bound moves with it.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        const std::string name = engine::EaseName(e);
        // Exact equality, not a tolerance: a tween can land precisely on its end value only if the
        // curve gives precisely 0 and 1.
        EXPECT_EQ(EaseValue(e, 0), 0.0f) << name;
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << name;
        // Outside the range the tween is not moving: the ends hold.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << name;
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << name;
        Ease back = Ease::Linear;
        // For Linear the value set above already matches, so there it is this returned flag that
        // proves the lookup worked.
        ASSERT_TRUE(engine::EaseFromName(name, back)) << name;
        EXPECT_EQ(back, e);
    }
    Ease unused;
    EXPECT_FALSE(engine::EaseFromName("spring", unused));
    // Names are matched with their case: the named tweens write "easeInBack" with a small e, and a
    // capital one is refused.
    EXPECT_FALSE(engine::EaseFromName("EaseOutBack", unused));
}

// The in and out forms mirror each other, and an in-out form passes the middle at one half.
TEST(EaseTest, InAndOutMirrorAndInOutCrossesTheMiddle) {
    // Steps by three, from one family's in form to the next.
    for (int family = static_cast<int>(Ease::InQuad); family <= static_cast<int>(Ease::InBounce);
         family += 3) {
        const Ease in = static_cast<Ease>(family), out = static_cast<Ease>(family + 1),
                   inOut = static_cast<Ease>(family + 2);
        // At 0.1 this compares in(0.1) with 1 - out(0.9). The tolerance leaves room for the float
        // rounding of 1 - t.
        for (float t : {0.1f, 0.35f, 0.6f, 0.85f})
            EXPECT_NEAR(EaseValue(in, t), 1 - EaseValue(out, 1 - t), 1e-5)
                << engine::EaseName(in) << " at " << t;
        EXPECT_NEAR(EaseValue(inOut, 0.5f), 0.5f, 1e-5) << engine::EaseName(inOut);
    }
}

}  // namespace
