/*
 * Checks curve evaluation against values worked out by hand from the cubic Hermite formula, then
 * two rules about keys that share a time. Keys handed to the constructor at one time make a jump,
 * while AddKey replaces the key already there. The first test runs a table of curves through
 * Evaluate; the other two build one curve each and query it directly.
 */
#include "engine/fx/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Vec3;

// The Hermite blend from 0 to 1 with both tangents flat, for t between 0 and 1. Smooth(0.25) is
// 0.1875 - 0.03125 = 0.15625.
float Smooth(float t) {
    return 3 * t * t - 2 * t * t * t;
}

struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float t;
    float expected;
};

TEST(AnimationCurveTest, EvaluatesKeysTangentsAndClampedEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    // A braced Keyframe reads time, value, in tangent, out tangent; a scene key reads time, value
    // and one slope for both sides. Tangents are per unit of time, so a start slope of 1 over a
    // segment of length 2 gives 0.125 · 1 · 2 = 0.25 at its middle.
    const CurveCase cases[] = {
        {"default at 0.25", AnimationCurve(), 0.25f, Smooth(0.25f)},
        {"default at 0.5", AnimationCurve(), 0.5f, 0.5f},
        {"default at 0.8", AnimationCurve(), 0.8f, Smooth(0.8f)},
        {"default before the first key", AnimationCurve(), -3, 0},
        {"default after the last key", AnimationCurve(), 7, 1},
        {"ease in and out on its own range", AnimationCurve::EaseInOut(1, 10, 3, 20), 1.5f,
         10 + 10 * Smooth(0.25f)},
        {"ease in and out clamps low", AnimationCurve::EaseInOut(1, 10, 3, 20), 0, 10},
        {"linear inside", AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3},
        {"linear clamps high", AnimationCurve::Linear(0, 0, 2, 4), 5, 4},
        // A steep start: h10 · 2 + h01 at the middle.
        {"out tangent honoured", AnimationCurve({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}}), 0.5f, 0.75f},
        {"in tangent honoured", AnimationCurve({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 2, 0}}), 0.5f, 0.25f},
        {"tangents scale with the segment's length",
         AnimationCurve({Keyframe{0, 0, 0, 1}, Keyframe{2, 0, 0, 0}}), 1, 0.25f},
        {"overshoot is kept", AnimationCurve({Keyframe{0, 0, 0, 4}, Keyframe{1, 1, 0, 0}}), 0.75f, 1.03125f},
        {"an infinite tangent holds the value",
         AnimationCurve({Keyframe{0, 3, 0, inf}, Keyframe{1, 8, 0, 0}}), 0.99f, 3},
        {"three keys, second segment",
         AnimationCurve({Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 2, 2}, Keyframe{2, 3, 2, 2}}), 1.5f, 2},
        {"one key is a constant", AnimationCurve({Keyframe{4, 6, 0, 0}}), 0, 6},
        {"no keys read 0", AnimationCurve(std::vector<Keyframe>{}), 0.5f, 0},
        {"scene keys with flat tangents", AnimationCurve(std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}}), 0.3f,
         Smooth(0.3f)},
        {"scene keys with slopes", AnimationCurve(std::vector<Vec3>{{0, 0, 1}, {1, 1, 1}}), 0.3f, 0.3f},
        {"scene keys out of order are sorted", AnimationCurve(std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}}), 0.25f,
         1 - Smooth(0.25f)},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, KeysAtOneTimeJumpToTheLaterValue) {
    AnimationCurve step(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 5, 0}, {2, 5, 0}});
    // Still inside the flat segment from 0 to 1, so the second key at time 1 must not bleed into
    // it.
    EXPECT_NEAR(step.Evaluate(0.999f), 0, 1e-4f);
    EXPECT_NEAR(step.Evaluate(1), 5, 1e-6f);
    EXPECT_NEAR(step.Evaluate(1.5f), 5, 1e-6f);
}

TEST(AnimationCurveTest, AddKeyKeepsOrderAndReplacesATakenTime) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
    c.AddKey({1, 10, 0, 0});
    // Linear already has a key at 2, so this one takes its place: three keys, not four, and an end
    // value of 4 instead of 2.
    c.AddKey({2, 4, 0, 0});
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[1].time, 1);
    EXPECT_EQ(c.keys()[2].value, 4);
    EXPECT_NEAR(c.Evaluate(1), 10, 1e-6f);
    EXPECT_NEAR(c.Evaluate(3), 4, 1e-6f);
    EXPECT_EQ(c.duration(), 2);
}

}  // namespace
