/*
 * Steps a world frame by frame and checks the number a scalar tween holds at chosen times, for the
 * different play styles and around delay, pause, restart, time scale and removal. Make builds a
 * linear tween from 0 to 10, over one second unless told otherwise, so the expected value is ten
 * times the fraction played. It also registers a listener that adds to the fixture's completions.
 * SetUp resets the world but not that count, so the loops that check it clear it themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/components/tween_value.h"

namespace {

using engine::GameObject;
using engine::World;
using game::TweenValue;
using Style = game::TweenBase::playStyles;

// Steps of 1/64 s add up exactly, so a run ends on the frame the clock says it should.
constexpr double kStep = 1.0 / 64;
const std::vector<engine::Vec3> kLinear{{0, 0, 1}, {1, 1, 1}};

void Play(double seconds) {
    for (long i = 0, n = std::lround(seconds / kStep); i < n; ++i) World::Step(kStep);
}

class TweenValueTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    // A linear tween from 0 to 10 over 1 s that counts its completions.
    TweenValue* Make(Style style, float delay = 0, float duration = 1) {
        auto* go = GameObject::Create("Counter");
        // The object is active at once, but playOnStart may still be set on the returned tween, as
        // the component's start comes with a later world step.
        auto* t = go->AddComponent<TweenValue>();
        t->myTweenType = style;
        t->myCurve = kLinear;
        t->startValue = 0;
        t->endValue = 10;
        t->delay = delay;
        t->duration = duration;
        // A removed component could not be read after its run.
        t->removeOnComplete = false;
        t->TweenCompleted.AddListener([this] { ++completions; });
        return t;
    }
    int completions = 0;
};

TEST_F(TweenValueTest, StartsWithTheDefaultsOfAFreshComponent) {
    auto* t = GameObject::Create("Fresh")->AddComponent<TweenValue>();
    EXPECT_EQ(t->myTweenType, Style::Single);
    EXPECT_FLOAT_EQ(t->duration, 0.4f);
    EXPECT_FLOAT_EQ(t->startValue, 1);
    EXPECT_FLOAT_EQ(t->endValue, 0);
    EXPECT_TRUE(t->removeOnComplete);
    EXPECT_FALSE(t->isPlaying);
    // The default curve eases in and out: 3t² - 2t³.
    t->Begin();
    Play(0.25);  // 62.5 % of the way
    // With 0.25 / 0.4 = 0.625 the curve gives 0.6836, and the default run goes down from 1 to 0,
    // which leaves about 0.3164.
    EXPECT_NEAR(t->value, 1 - (3 * 0.390625 - 2 * 0.244140625), 1e-4);
}

struct StyleCase {
    Style style;
    // Times must ascend, since the test plays only the difference from one sample to the next.
    std::vector<std::pair<double, float>> samples;  // (time since Begin, value)
    int completions;
    bool playingAtEnd;
};

TEST_F(TweenValueTest, EachPlayStyleAtChosenTimes) {
    // Looping reads 0 at 1.0 s because it wraps on the same frame that reaches the end, while
    // PingPong shows the 10 before it turns. Neither counts a completion.
    const StyleCase cases[] = {
        {Style::Single, {{0.5, 5}, {1.0, 10}, {2.5, 10}}, 1, false},
        // Each leg ends by turning round at the end it reached.
        {Style::PingPong, {{0.5, 5}, {1.0, 10}, {1.5, 5}, {2.0, 0}, {2.25, 2.5f}}, 0, true},
        {Style::Looping, {{0.5, 5}, {1.0, 0}, {1.5, 5}, {2.25, 2.5f}}, 0, true},
        // Stops at the end with the ends exchanged; nothing moves until the next Begin.
        {Style::SingleAndSwitch, {{0.5, 5}, {1.0, 10}, {2.5, 10}}, 1, false},
        // There and back, a completion for each leg, and it stays where it started.
        {Style::PingPongOnce, {{0.5, 5}, {1.0, 10}, {1.5, 5}, {2.0, 0}, {3.0, 0}}, 2, false},
    };
    for (const StyleCase& c : cases) {
        SetUp();
        completions = 0;
        TweenValue* t = Make(c.style);
        t->Begin();
        double now = 0;
        for (auto [at, expected] : c.samples) {
            Play(at - now);
            now = at;
            EXPECT_NEAR(t->value, expected, 1e-4) << static_cast<int>(c.style) << " at " << at;
        }
        EXPECT_EQ(completions, c.completions) << static_cast<int>(c.style);
        EXPECT_EQ(t->isPlaying, c.playingAtEnd) << static_cast<int>(c.style);
    }
}

TEST_F(TweenValueTest, SingleAndSwitchPlaysBackOnTheNextBegin) {
    TweenValue* t = Make(Style::SingleAndSwitch);
    t->Begin();
    Play(1);
    // The ends are exchanged as the run finishes and its progress is cleared, so the component is
    // ready to be played back.
    EXPECT_FLOAT_EQ(t->startValue, 10);
    EXPECT_FLOAT_EQ(t->endValue, 0);
    EXPECT_FALSE(t->isDone);
    EXPECT_FLOAT_EQ(t->percentComplete, 0);
    t->Begin();
    Play(0.25);
    EXPECT_NEAR(t->value, 7.5f, 1e-4);
    Play(0.75);
    EXPECT_NEAR(t->value, 0, 1e-4);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenValueTest, PingPongOnceWithADelayWaitsBeforeEachLeg) {
    // The clock runs as follows: wait until 0.5, up until 1.5, wait until 2.0, back down until
    // 3.0.
    TweenValue* t = Make(Style::PingPongOnce, 0.5f);
    t->Begin();
    Play(1.5);
    EXPECT_NEAR(t->value, 10, 1e-4);
    Play(0.5);  // the way back waits for the delay again
    EXPECT_NEAR(t->value, 10, 1e-4);
    Play(0.5);
    EXPECT_NEAR(t->value, 5, 1e-4);
    Play(0.5);
    EXPECT_NEAR(t->value, 0, 1e-4);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(t->isDone);
    EXPECT_FLOAT_EQ(t->pingPongCount, 0);
}

TEST_F(TweenValueTest, DelayHoldsTheValueAndTheRunEndsAtDelayPlusDuration) {
    TweenValue* t = Make(Style::Single, 0.5f, 1);
    t->value = -1;  // what it held before
    t->Begin();
    Play(0.5);
    // At exactly 0.5 s the delay still holds. The next frame ends it and also moves the value, by
    // 1/64 of the run: 10 / 64 = 0.156.
    EXPECT_FLOAT_EQ(t->value, -1);
    EXPECT_FALSE(t->delayOver);
    Play(kStep);
    EXPECT_TRUE(t->delayOver);
    EXPECT_NEAR(t->value, 10 * kStep, 1e-4);
    Play(0.5 - kStep);
    EXPECT_NEAR(t->value, 5, 1e-4);
    // Progress counts the delay too: 1 s out of 0.5 + 1 s is two thirds, though the value is only
    // half way.
    EXPECT_NEAR(t->percentComplete, 1 / 1.5, 1e-5);
    Play(0.5 - kStep);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t->isPlaying);
    Play(kStep);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(t->value, 10);
    EXPECT_TRUE(t->isDone);
    EXPECT_FLOAT_EQ(t->percentComplete, 1);
    Play(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenValueTest, BeginDuringARun) {
    // At 30 % a SingleAndSwitch run turns round and goes back over the 30 % it came.
    TweenValue* t = Make(Style::SingleAndSwitch, 0, 2.5f);
    t->Begin();
    Play(0.75);
    EXPECT_NEAR(t->value, 3, 1e-4);
    // The ends swap and the clock is mirrored: 30 % of the way out becomes 70 % of the way back,
    // or 0.7 * 2.5 = 1.75 s. The value therefore stays at 3, with 0.75 s left to reach 0.
    t->Begin();
    EXPECT_NEAR(t->percentComplete, 0.7f, 1e-5);
    EXPECT_NEAR(t->timer, 1.75f, 1e-5);
    Play(kStep);
    EXPECT_NEAR(t->value, 3 - 10 * kStep / 2.5, 1e-4);
    Play(0.75 - kStep);
    EXPECT_NEAR(t->value, 0, 1e-4);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(completions, 1);

    // Any other style starts over, after snapping to the end.
    for (Style style : {Style::Single, Style::Looping, Style::PingPongOnce}) {
        SetUp();
        completions = 0;
        t = Make(style, 0, 2.5f);
        t->Begin();
        Play(0.75);
        t->Begin();
        // The 10 lasts only until a frame writes the restarted run's value, and the interrupted
        // run adds no completion.
        EXPECT_FLOAT_EQ(t->value, 10) << static_cast<int>(style);
        EXPECT_FLOAT_EQ(t->timer, 0) << static_cast<int>(style);
        Play(0.75);
        EXPECT_NEAR(t->value, 3, 1e-4) << static_cast<int>(style);
        EXPECT_EQ(completions, 0) << static_cast<int>(style);
    }
}

TEST_F(TweenValueTest, BeginWithTwoValuesPlaysBetweenThem) {
    TweenValue* t = Make(Style::Single);
    t->Begin(4, 8);
    Play(0.5);
    EXPECT_NEAR(t->getValueResults(), 6, 1e-4);
    Play(0.5);
    EXPECT_FLOAT_EQ(t->value, 8);
}

TEST_F(TweenValueTest, BeginInstantlySkipsTheDelay) {
    TweenValue* t = Make(Style::Single, 0.5f, 1);
    t->BeginInstantly();
    Play(0.5);
    EXPECT_NEAR(t->value, 5, 1e-4);
    Play(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenValueTest, PauseFreezesAndResumeGoesOn) {
    TweenValue* t = Make(Style::Single);
    t->Begin();
    Play(0.25);
    t->Pause();
    Play(2);
    EXPECT_NEAR(t->value, 2.5f, 1e-4);
    // A paused run still counts as playing, and the two paused seconds are not made up: 0.25 +
    // 0.25 s gives 5.
    EXPECT_TRUE(t->isPlaying);
    t->Resume();
    Play(0.25);
    EXPECT_NEAR(t->value, 5, 1e-4);
}

TEST_F(TweenValueTest, StopEndsTheRunAtItsEndAndCountsAsACompletion) {
    TweenValue* t = Make(Style::Looping);
    t->Begin();
    Play(0.25);
    // Stop jumps from 2.5 to the end value, even for a style that would not complete by itself.
    t->Stop();
    EXPECT_FALSE(t->isPlaying);
    EXPECT_TRUE(t->isDone);
    EXPECT_FLOAT_EQ(t->value, 10);
    EXPECT_EQ(completions, 1);
    Play(1);
    EXPECT_FLOAT_EQ(t->value, 10);

    t->Reset();
    EXPECT_FALSE(t->isDone);
    EXPECT_FLOAT_EQ(t->percentComplete, 0);
}

TEST_F(TweenValueTest, TimeScaleAndIgnoreTimeScale) {
    TweenValue* scaled = Make(Style::Single);
    TweenValue* unscaled = Make(Style::Single);
    unscaled->IgnoreTimeScale = true;
    scaled->Begin();
    unscaled->Begin();
    engine::Time::SetTimeScale(0.5f);
    Play(0.5);
    EXPECT_NEAR(scaled->value, 2.5f, 1e-4);
    EXPECT_NEAR(unscaled->value, 5, 1e-4);
    // At scale 0 the scaled tween stands still at 2.5 and the other plays its second half, so the
    // one completion in the shared count is the unscaled tween's.
    engine::Time::SetTimeScale(0);
    Play(0.5);
    EXPECT_NEAR(scaled->value, 2.5f, 1e-4);
    EXPECT_FLOAT_EQ(unscaled->value, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenValueTest, StartsByItselfWhenAsked) {
    auto* onStart = Make(Style::Single);
    onStart->playOnStart = true;
    Play(0.5);
    EXPECT_NEAR(onStart->value, 5, 1e-4);

    // Enabling again restarts the run.
    auto* go = GameObject::Create("Flag");
    // Inactive while the fields are set, because SetActive(true) is what starts the run.
    go->SetActive(false);
    auto* onEnable = go->AddComponent<TweenValue>();
    onEnable->myCurve = kLinear;
    onEnable->playOnEnable = true;
    onEnable->duration = 1;
    onEnable->myTweenType = Style::Looping;
    go->SetActive(true);
    Play(0.5);
    // Neither end is set here, so it runs from the default 1 down to 0.
    EXPECT_NEAR(onEnable->value, 0.5f, 1e-4);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(onEnable->timer, 0);

    auto* idle = Make(Style::Single);
    Play(0.5);
    EXPECT_FALSE(idle->isPlaying);
}

TEST_F(TweenValueTest, RemovesItselfAfterACompletedRunUnlessPingPongOnce) {
    const std::pair<Style, double> cases[] = {
        {Style::Single, 1}, {Style::SingleAndSwitch, 1}, {Style::PingPongOnce, 2}};
    for (auto [style, runFor] : cases) {
        SetUp();
        completions = 0;
        TweenValue* t = Make(style);
        t->removeOnComplete = true;
        // Taken before the run, because t may be gone once it has ended.
        GameObject* go = t->gameObject();
        t->Begin();
        Play(runFor);
        EXPECT_EQ(completions, style == Style::PingPongOnce ? 2 : 1);
        EXPECT_EQ(go->GetComponent<TweenValue>() == nullptr, style != Style::PingPongOnce)
            << static_cast<int>(style);
    }
}

TEST_F(TweenValueTest, ZeroDurationEndsOnTheFirstFrame) {
    for (Style style : {Style::Single, Style::Looping}) {
        SetUp();
        // Without a duration, a frame of no time would make progress 0 / 0, so the checks look for
        // NaN in percentComplete and value. After its first frame Looping reads 10 as well, and
        // not the 0 it wraps to in a run of normal length.
        TweenValue* t = Make(style, 0, 0);
        t->Begin();
        Play(kStep);
        EXPECT_FLOAT_EQ(t->value, 10) << static_cast<int>(style);
        EXPECT_FALSE(std::isnan(t->percentComplete));
        engine::Time::SetTimeScale(0);  // a frame of no time at all
        Play(kStep);
        EXPECT_FALSE(std::isnan(t->percentComplete));
        EXPECT_FALSE(std::isnan(t->value));
    }
}

TEST_F(TweenValueTest, ACurveWithoutKeysIsReportedAndEasesInAndOut) {
    TweenValue* t = Make(Style::Single);
    t->myCurve.clear();
    // Announced before the run so that the message counts as expected; it names the object the
    // tween is on.
    engine::Log::ExpectError("\"Counter\": myCurve has no keys");
    t->Begin();
    Play(0.25);
    // A quarter of the time eases to 0.1875 - 0.03125 = 0.15625, so the value is 1.5625.
    EXPECT_NEAR(t->value, 10 * (3 * 0.0625 - 2 * 0.015625), 1e-4);
    Play(0.25);
    EXPECT_EQ(engine::Log::ErrorCount(), 1) << "said once, not every frame";
}

}  // namespace
