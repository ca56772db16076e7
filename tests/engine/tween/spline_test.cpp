/*
 * Checks the path type by itself and then as the track of a tween. A path's first and last points
 * only shape the curve, which runs from the second point to the last but one. Positions along it
 * go by distance, and that is what lets a tween work out its duration from a speed.
 */
#include "engine/tween/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace {

using engine::Spline;
using engine::Time;
using engine::Tween;
using engine::Vec3;

class SplineTest : public tween_test::TweenWorld {};

// Six points, so the curve runs from (-2, 0) to (3, 0).
const std::vector<Vec3> kPath = {{-3, -1, 0}, {-2, 0, 0}, {0, 2, 0}, {1, -1, 0}, {3, 0, 0}, {4, 1, 0}};

// Tries 4001 evenly spaced positions. The straight lines between the inner points add up to about
// 8.2, which puts neighbouring samples some 0.002 apart; the tolerance of 2e-3 used below fits
// that spacing.
float Closest(const Spline& s, Vec3 p) {
    float best = 1e9f;
    for (int i = 0; i <= 4000; ++i) best = std::min(best, (s.Point(i / 4000.0f) - p).Length());
    return best;
}

TEST_F(SplineTest, PassesThroughItsInnerPointsAndNotTheEndOnes) {
    for (Spline::Kind kind : {Spline::Kind::Centripetal, Spline::Kind::Uniform}) {
        SCOPED_TRACE(kind == Spline::Kind::Centripetal ? "centripetal" : "uniform");
        const Spline s(kPath, kind);
        ASSERT_TRUE(s.valid());
        EXPECT_TRUE(engine::Near(s.Point(0), kPath[1]));
        EXPECT_TRUE(engine::Near(s.Point(1), kPath[4]));
        // Covers points 2 and 3; points 1 and 4 are the curve's ends, checked above.
        for (size_t i = 2; i + 2 < kPath.size(); ++i) EXPECT_LT(Closest(s, kPath[i]), 2e-3f) << "point " << i;
        EXPECT_GT(Closest(s, kPath.front()), 0.5f);
        EXPECT_GT(Closest(s, kPath.back()), 0.5f);
    }
}

TEST_F(SplineTest, PositionsGoByDistance) {
    // Unevenly spaced points on a line: half the length is the middle of the span, not of the parameter.
    const Spline s({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    EXPECT_NEAR(s.Length(), 4, 1e-3);
    // Counted by points, the middle would be the joint at x 1.
    EXPECT_NEAR(s.Point(0.5f).x, 2, 5e-3);
    EXPECT_NEAR(s.Point(0.25f).x, 1, 5e-3);
    EXPECT_TRUE(engine::Near(s.Direction(0.5f), Vec3{1, 0, 0}, 1e-3f));
}

TEST_F(SplineTest, ASplineTweenTakesItsDurationFromTheSpeedAndCanFaceAlong) {
    engine::GameObject* go = Make("Bowl");
    const Spline line({{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    double doneAt = -1;
    // The speed replaces the duration of 6: a length of 2 at speed 5 takes 0.4 s, and after the
    // delay of 1 s the tween ends at 1.4.
    Tween::MoveSpline(go, line, 6).SetSpeed(5).SetDelay(1).SetOrientToPath().OnComplete([&] {
        doneAt = Time::timeExact();
    });
    RunTo(1.2);
    EXPECT_NEAR(go->transform()->position().y, 1, 1e-2);
    // Facing along the path turns the object's x axis to the direction of travel, and straight up
    // is 90 degrees about z.
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 0.1);
    RunTo(3);
    EXPECT_NEAR(doneAt, 1.4, kStep);
    EXPECT_TRUE(engine::Near(go->transform()->position(), Vec3{0, 2, 0}));
}

TEST_F(SplineTest, TooFewPointsMakeNoPath) {
    const Spline s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_FALSE(s.valid());
    engine::Log::ExpectError("a path needs at least four points, got 3");
    // A refused tween gives back a handle that tests as false.
    EXPECT_FALSE(Tween::MoveSpline(Make("Bowl"), s, 1));
}

}  // namespace
