// The ambient motion components on the motion lab: a wiggle's out-and-back cycle, its stop and
// restart, the smoke's rest between puffs, the bean kept in its circle, and the carrot's curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/platform/screen.h"
#include "engine/tween/tween.h"
#include "game/components/beans.h"
#include "game/components/smoke_animation_script.h"
#include "game/components/spline_move_script.h"
#include "game/components/wiggle.h"
#include "game/frame/item.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::Vec3;
using game::Wiggle;

struct MotionTest : support::StationTest {
    // Past the opening fade, so the finger reaches the lab.
    static constexpr double kSettle = 0.6;
    void SetUp() override { Open("Motion Lab", false, kSettle); }
    Wiggle& Lid() { return *Find("Steamer Lid")->GetComponent<Wiggle>(); }
    Vec3 LidAt() { return Find("Steamer Lid")->transform()->localPosition(); }
};

TEST_F(MotionTest, ALinearWiggleIsAtItsTargetHalfwayAndBackAtRestAfterOneCycle) {
    Wiggle& w = Lid();
    w.StopWiggle();
    h.Advance(2);
    w.curve = {{0, 0, 1}, {1, 1, 1}};
    w.speed = 1;
    w.distance = {10, 8, 0};
    w.StartWiggle();
    const Vec3 rest = w.rest();
    const Vec3 target = w.target();
    EXPECT_LE(std::fabs(target.x - rest.x), 10);
    EXPECT_LE(std::fabs(target.y - rest.y), 8);
    EXPECT_EQ(target.z, rest.z);
    h.Advance(0.5);
    ExpectNear(LidAt(), target, 0.4f);
    h.Advance(0.5 - kStep);
    ExpectNear(LidAt(), rest, 0.4f);
}

TEST_F(MotionTest, AStopSlowsToAFourSecondCycleAndFreezesWhereItIs) {
    Wiggle& w = Lid();
    w.speed = 0.5f;
    w.StartWiggle();
    h.Advance(0.3);
    w.StopWiggle();
    const double stop = h.now();
    ASSERT_TRUE(h.AdvanceUntil([&] { return !w.canWiggle; }, 3));
    // 36 steps of 0.1 a 0.035 s reach 4 (in single precision the 35th lands just below it);
    // the next finds it there and stops.
    EXPECT_NEAR(h.now() - stop, 37 * Wiggle::kStep, 2 * kStep);
    EXPECT_EQ(w.cycle(), Wiggle::kStoppedSpeed);
    const Vec3 frozen = LidAt();
    h.Advance(2);
    ExpectNear(LidAt(), frozen);

    // Started again, it keeps the slow cycle: the start takes the speed it has as its own.
    w.StartWiggle();
    h.Advance(1);
    EXPECT_TRUE(w.canWiggle);
    EXPECT_EQ(w.cycle(), Wiggle::kStoppedSpeed);
}

TEST_F(MotionTest, AStartWhileAStopIsSlowingItDownWins) {
    Wiggle& w = Lid();
    w.StopWiggle();
    h.Advance(0.2);
    w.StartWiggle();
    h.Advance(2);
    EXPECT_TRUE(w.canWiggle);
}

TEST_F(MotionTest, SteamRestsFiveSixOrSevenSecondsBetweenPuffs) {
    engine::Transform* steam = Find("Steam")->transform();
    std::vector<double> starts;
    float last = steam->localPosition().y;
    for (double t = 0; t < 60; t += kStep) {
        h.Frame();
        const float y = steam->localPosition().y;
        if (y < last - 1) starts.push_back(h.now());  // a new puff starts low again
        last = y;
    }
    ASSERT_GE(starts.size(), 7u);
    bool sawEach[3] = {};
    for (size_t i = 1; i < starts.size(); ++i) {
        const double gap = starts[i] - starts[i - 1];
        const long whole = std::lround(gap);
        EXPECT_NEAR(gap, whole, 2 * kStep);
        EXPECT_GE(whole, 5);
        EXPECT_LE(whole, 7);
        if (whole >= 5 && whole <= 7) sawEach[whole - 5] = true;
    }
    EXPECT_TRUE(sawEach[0] && sawEach[1] && sawEach[2]) << "each rest of 0, 1 and 2 extra seconds drawn";
}

TEST_F(MotionTest, ABeanDraggedThreeUnitsOutSitsOnItsTwoUnitCircle) {
    const Vec3 center = Find("Bowl")->transform()->position();
    PressOn("Tomato");
    const engine::Vec2 out = engine::Camera::WorldToScreenPoint(center + Vec3{3, 0, 0});
    h.driver().Move(out.x, out.y);
    h.Frame();
    const Vec3 at = Find("Tomato")->transform()->position();
    EXPECT_NEAR(at.x - center.x, 2, 0.01);
    EXPECT_NEAR(at.y - center.y, 0, 0.01);

    // Without the limit it follows the finger.
    Find("Tomato")->GetComponent<game::Beans>()->DisableLimit();
    h.driver().Move(out.x, out.y + 1);
    h.Frame();
    EXPECT_NEAR(Find("Tomato")->transform()->position().x - center.x, 3, 0.05);
}

TEST_F(MotionTest, TheCarrotWaitsASecondThenRunsThePathAtFiveUnitsASecond) {
    engine::Transform* carrot = Find("Carrot")->transform();
    const auto& path = Find("Carrot")->GetComponent<game::SplineMoveScript>()->path();
    ASSERT_TRUE(path.valid());
    const Vec3 from = carrot->position();
    h.Advance(game::SplineMoveScript::kDelay - kSettle - since() - 2 * kStep);
    ExpectNear(carrot->position(), from);
    const double run = path.Length() / game::SplineMoveScript::kSpeed;
    ASSERT_TRUE(h.AdvanceUntil([&] { return !engine::Tween::IsTweening(Find("Carrot")); }, 10));
    EXPECT_NEAR(kSettle + since(), game::SplineMoveScript::kDelay + run, 3 * kStep);
    ExpectNear(carrot->position(), Find("Point 5")->transform()->position(), 0.01f);
}

}  // namespace
