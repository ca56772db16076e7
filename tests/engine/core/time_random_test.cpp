/*
 * Checks the scaled and unscaled clocks, then the seeded random generator. The time tests step a
 * freshly reset world and compare how far each clock moved. The random tests seed the shared
 * generator first, so a run can be repeated, and judge ranges by bounds, coverage and averages
 * over many draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::Random;
using engine::Time;
using engine::World;

class TimeTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    static void Frames(int n, double step = 1.0 / 60) {
        for (int i = 0; i < n; ++i) World::Step(step);
    }
};

TEST_F(TimeTest, ScaledAndUnscaledClocks) {
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    Frames(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60, 1e-7);
    EXPECT_EQ(Time::frameCount(), 60);

    struct Case {
        float scale, expectedScale;
        double scaledGain;  // over 30 frames of 1/60 s
    } cases[] = {{0.5f, 0.5f, 0.25}, {0, 0, 0}, {-2, 0, 0}, {std::nanf(""), 0, 0}, {2, 2, 1.0}, {1, 1, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Time::SetTimeScale(c.scale);
        EXPECT_EQ(Time::timeScale(), c.expectedScale);
        // The clocks run on from case to case, so each case measures the difference from its own
        // start.
        double scaled = Time::timeExact(), unscaled = Time::unscaledTimeExact();
        long frames = Time::frameCount();
        Frames(30);
        EXPECT_NEAR(Time::timeExact() - scaled, c.scaledGain, 1e-9);
        EXPECT_NEAR(Time::unscaledTimeExact() - unscaled, 0.5, 1e-9) << "unscaled time never stops";
        EXPECT_NEAR(Time::deltaTime(), c.expectedScale / 60, 1e-7);
        EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-7);
        EXPECT_EQ(Time::frameCount(), frames + 30) << "frames count at any scale";
    }

    World::Reset();
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::unscaledTime(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
}

// Seeds again before drawing, so the result depends on the seed alone and not on earlier draws.
std::vector<float> Draws(uint64_t seed, int n) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::value());
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42, 100), Draws(42, 100));
    EXPECT_NE(Draws(42, 100), Draws(43, 100));
    EXPECT_NE(Draws(0, 100), Draws(1, 100));

    Random::InitState(7);
    int a = Random::Range(0, 1000);
    float b = Random::Range(0.0f, 1.0f);
    // Integer and float draws use the same state, so the replay has to make them in the same
    // order.
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::InitState(1);
    struct Case {
        float a, b;
    } cases[] = {{0, 1}, {-3, 5}, {10, 10.5f}, {-2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        // Start at the opposite ends, so that the first draw already pulls both inward.
        float lo = c.b, hi = c.a;
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        const float span = c.b - c.a;
        // Of 20000 even draws about 20 fall in the lowest thousandth of the span, so missing it
        // altogether is very unlikely. The same holds at the top.
        EXPECT_LT(lo - c.a, span * 0.001f);
        EXPECT_LT(c.b - hi, span * 0.001f);
        EXPECT_NEAR(sum / n, (c.a + c.b) / 2, span * 0.02);
    }
    Random::InitState(2);
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, IntRangeExcludesTheTop) {
    Random::InitState(3);
    struct Case {
        int a, b;
    } cases[] = {{0, 2}, {0, 6}, {-3, 3}, {5, 6}, {-10, -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Str(c.a, "..", c.b));
        std::map<int, int> counts;
        // 6000 draws for each possible value: -3..3 has six values and gets 36000 draws.
        const int n = 6000 * (c.b - c.a);
        for (int i = 0; i < n; ++i) {
            int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++counts[v];
        }
        EXPECT_EQ(static_cast<int>(counts.size()), c.b - c.a) << "every value in [a, b) turns up";
        // An even spread strays by roughly 70 or less, so 400 leaves ample room. Rounding toward
        // zero would fail on -3..3, where 0 would get a double share.
        for (auto [v, k] : counts) EXPECT_NEAR(k, 6000, 400) << v;
    }
    // An empty or reversed range gives its bottom; the widest range stays in bounds.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int, so computing it as one would overflow.
        // No int lies below INT_MIN, which leaves only the top to check.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

}  // namespace
