/*
 * Tests single tweens and delayed calls from creation to their end: what each kind reads and
 * writes, delays, loops, callbacks, time scale, cancelling and bad input. A table of cases runs
 * every listed kind through the same check at half time and at the end, and the other tests each
 * take one rule. The tests share the engine's clock, which RunTo and Frames move on in steps of a
 * sixtieth of a second, so time-based results are compared with a tolerance or within one frame.
 * Loops over cases reset the world first, so that each case starts at 0.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tween_test_support.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Image;
using engine::kLoopForever;
using engine::Log;
using engine::LoopType;
using engine::Ref;
using engine::Sprite;
using engine::Time;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;
using engine::World;

class TweenTest : public tween_test::TweenWorld {};

// One kind of tween: what it starts from, what it reads, and where it is half way and at the end.
struct KindCase {
    const char* name;
    // May be null, when a freshly made object is already a fit start.
    std::function<void(GameObject*)> prepare;
    std::function<TweenHandle(GameObject*)> start;  // 1 s, linear
    // Gives one number even where several axes matter, by weighting them: with x + 100 * y, an
    // error in either shows up in the sum.
    std::function<float(GameObject*)> read;
    float half, end;
};

// Images and texts are both found through their common base, so one reader serves the alpha and
// colour cases of either.
engine::Graphic* GraphicOf(GameObject* go) {
    return go->GetComponent<engine::Graphic>();
}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> cases = {
        {"Move (world, under a moved parent)",
         [](GameObject* go) {
             // The parent's offset makes world and local positions differ, which would expose a
             // world move that wrote its target as a local one.
             go->transform()->parent()->SetLocalPosition({10, 0, 0});
         },
         [](GameObject* go) {
             return Tween::Move(go, {14, 2, 0}, 1);
         },
         [](GameObject* go) {
             return go->transform()->localPosition().x + 100 * go->transform()->localPosition().y;
         },
         // world (10, 0) -> (14, 2) is local (0, 0) -> (4, 2)
         2 + 100 * 1, 4 + 100 * 2},
        {"MoveX keeps y",
         [](GameObject* go) {
             // The 7 must come through untouched: it adds 700 to both expected readings.
             go->transform()->SetPosition({0, 7, 0});
         },
         [](GameObject* go) { return Tween::MoveX(go, 8, 1); },
         [](GameObject* go) { return go->transform()->position().x + 100 * go->transform()->position().y; },
         4 + 700, 8 + 700},
        {"MoveY", nullptr, [](GameObject* go) { return Tween::MoveY(go, -0.617f, 1); },
         [](GameObject* go) { return go->transform()->position().y; }, -0.3085f, -0.617f},
        {"MoveLocal", nullptr,
         [](GameObject* go) {
             return Tween::MoveLocal(go, {-315, 15, 0}, 1);
         },
         [](GameObject* go) {
             return go->transform()->localPosition().x + go->transform()->localPosition().y;
         },
         -150, -300},
        {"MoveLocalX",
         [](GameObject* go) {
             go->transform()->SetLocalPosition({-400, 5, 0});
         },
         [](GameObject* go) { return Tween::MoveLocalX(go, 0, 1); },
         [](GameObject* go) { return go->transform()->localPosition().x; }, -200, 0},
        {"MoveLocalY", nullptr, [](GameObject* go) { return Tween::MoveLocalY(go, 40, 1); },
         [](GameObject* go) { return go->transform()->localPosition().y; }, 20, 40},
        {"MoveLocalZ", nullptr, [](GameObject* go) { return Tween::MoveLocalZ(go, 3, 1); },
         [](GameObject* go) { return go->transform()->localPosition().z; }, 1.5f, 3},
        {"MoveBy from where it stands",
         [](GameObject* go) {
             // A start other than 0 shows that the offset is added to the position: 20 + 50 = 70,
             // and 45 half way.
             go->transform()->SetLocalPosition({0, 20, 0});
         },
         [](GameObject* go) {
             return Tween::MoveBy(go, {0, 50, 0}, 1);
         },
         [](GameObject* go) { return go->transform()->localPosition().y; }, 45, 70},
        {"RotateZ", nullptr, [](GameObject* go) { return Tween::RotateZ(go, 70, 1); },
         [](GameObject* go) { return go->transform()->localEulerAngles().z; }, 35, 70},
        {"RotateZ the short way through 0",
         [](GameObject* go) {
             // From 350 to 10 is only 20 degrees through 0. Going down the long way, the half-way
             // angle would be 180.
             go->transform()->SetLocalEulerAngles({0, 0, 350});
         },
         [](GameObject* go) { return Tween::RotateZ(go, 10, 1); },
         [](GameObject* go) { return go->transform()->localEulerAngles().z; }, 0, 10},
        {"RotateLocal", nullptr,
         [](GameObject* go) {
             // Angles read back in the range 0 to 360, so -6 half way shows as 354 and -12 at the
             // end as 348.
             return Tween::RotateLocal(go, {0, 0, -12}, 1);
         },
         [](GameObject* go) { return go->transform()->localEulerAngles().z; }, 354, 348},
        {"RotateBy turns the long way if told", nullptr,
         [](GameObject* go) { return Tween::RotateBy(go, 270, 1); },
         [](GameObject* go) { return go->transform()->localEulerAngles().z; }, 135, 270},
        {"Scale",
         [](GameObject* go) {
             // Starting from nothing, x and z are each 0.5 half way and 1 at the end, so the sums
             // are 1 and 2.
             go->transform()->SetLocalScale({0, 0, 0});
         },
         [](GameObject* go) {
             return Tween::Scale(go, {1, 1, 1}, 1);
         },
         [](GameObject* go) { return go->transform()->localScale().x + go->transform()->localScale().z; }, 1,
         2},
        {"ScaleX", nullptr, [](GameObject* go) { return Tween::ScaleX(go, 3, 1); },
         [](GameObject* go) {
             // x goes from 1 to 3 while y has to stay 1: 2 * 10 + 1 = 21 half way and 3 * 10 + 1 =
             // 31 at the end.
             return go->transform()->localScale().x * 10 + go->transform()->localScale().y;
         },
         21, 31},
        {"ScaleY", nullptr, [](GameObject* go) { return Tween::ScaleY(go, 0, 1); },
         [](GameObject* go) { return go->transform()->localScale().y; }, 0.5f, 0},
        {"Alpha of an image", [](GameObject* go) { go->AddComponent<Image>(); },
         [](GameObject* go) { return Tween::Alpha(go, 0, 1); },
         [](GameObject* go) { return GraphicOf(go)->color.a; }, 0.5f, 0},
        {"Alpha of a text", [](GameObject* go) { go->AddComponent<engine::Text>()->color.a = 0; },
         [](GameObject* go) { return Tween::Alpha(go, 1, 1); },
         [](GameObject* go) { return GraphicOf(go)->color.a; }, 0.5f, 1},
        {"ColorTo",
         [](GameObject* go) {
             go->AddComponent<Image>()->color = {1, 1, 1, 1};
         },
         [](GameObject* go) {
             return Tween::ColorTo(go, {0, 0.5f, 1, 0}, 1);
         },
         [](GameObject* go) {
             const Color c = GraphicOf(go)->color;
             // Gives each channel its own decimal place. Half way from white to the target is
             // (0.5, 0.75, 1, 0.5), which reads as 500 + 75 + 10 + 0.5.
             return c.r * 1000 + c.g * 100 + c.b * 10 + c.a;
         },
         500 + 75 + 10 + 0.5f, 0 + 50 + 10 + 0},
        {"CanvasAlpha", [](GameObject* go) { go->AddComponent<engine::CanvasGroup>(); },
         [](GameObject* go) { return Tween::CanvasAlpha(go, 0, 1); },
         [](GameObject* go) { return go->GetComponent<engine::CanvasGroup>()->alpha; }, 0.5f, 0},
    };
    return cases;
}

TEST_F(TweenTest, EachKindIsHalfWayAtHalfTimeAndLandsExactlyOnItsEnd) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        // Clears what the last case left and sets the clock back to 0, without which RunTo(0.5)
        // would not be this tween's half time.
        World::Reset();
        // The holder gives each piece a parent, which the world move needs to be told from a local
        // one.
        GameObject* go = Make("Piece", Make("Holder"));
        if (k.prepare) k.prepare(go);
        bool completed = false;
        k.start(go).OnComplete([&] { completed = true; });
        RunTo(0.5);
        EXPECT_NEAR(k.read(go), k.half, 2e-3);
        EXPECT_FALSE(completed);
        RunTo(1.0);
        EXPECT_TRUE(completed);
        // The middle has a tolerance, but the end has to match to within float rounding: the last
        // step must set the target itself, not a value close to it.
        EXPECT_FLOAT_EQ(k.read(go), k.end);
        // A finished tween is already gone on the frame that reports its completion.
        EXPECT_FALSE(Tween::IsTweening(go));
    }
}

TEST_F(TweenTest, FromValuesReplaceTheCurrentOne) {
    GameObject* smoke = Make("Smoke");
    smoke->AddComponent<Image>()->color.a = 0.7f;
    smoke->transform()->SetLocalPosition({5, 80, 0});
    Tween::MoveLocalY(smoke, 66, 3).SetFrom(25.0f);
    Tween::Scale(smoke, {1, 1, 1}, 2).SetFrom(Vec3{0.8f, 0.8f, 0.8f});
    Tween::Alpha(smoke, 1, 1).SetFrom(0.0f);
    // A single frame is enough, and it matters that it is the first: a start value taken up late
    // would show as a reading near the old 80, scale 1 or alpha 0.7.
    Frames(1);
    const float t = static_cast<float>(Time::timeExact());
    // From 25 to 66 is 41 over 3 s. The object's own y of 80 plays no part, and x, which this
    // tween does not own, keeps its 5.
    EXPECT_NEAR(smoke->transform()->localPosition().y, 25 + 41 * t / 3, 1e-3);
    EXPECT_FLOAT_EQ(smoke->transform()->localPosition().x, 5);
    EXPECT_NEAR(smoke->transform()->localScale().x, 0.8f + 0.2f * t / 2, 1e-4);
    EXPECT_NEAR(GraphicOf(smoke)->color.a, t, 1e-4);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    GameObject* jug = Make("Jug");
    Tween::MoveLocalX(jug, 100, 1).SetDelay(0.5f);
    RunTo(0.25);
    EXPECT_EQ(jug->transform()->localPosition().x, 0);  // waiting: untouched
    // Moves the jug during the wait, so that the value at creation and the value at the start
    // differ.
    jug->transform()->SetLocalPosition({40, 0, 0});
    RunTo(1.0);
    // Half way from 40 to 100 is 70; a start value read at creation would give 50.
    EXPECT_NEAR(jug->transform()->localPosition().x, 70, 0.01);
    RunTo(1.5);
    EXPECT_FLOAT_EQ(jug->transform()->localPosition().x, 100);
}

TEST_F(TweenTest, StartUpdateAndCompleteCallbacksComeInOrderOnTheirFrames) {
    GameObject* pan = Make("Pan");
    std::vector<std::string> seen;
    double startedAt = -1, completedAt = -1;
    int updates = 0;
    Tween::RotateZ(pan, 45, 0.5f)
        .SetDelay(0.25f)
        .SetEase(Ease::OutSine)
        .OnStart([&] {
            seen.push_back("start");
            startedAt = Time::timeExact();
        })
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] {
            seen.push_back("complete");
            completedAt = Time::timeExact();
        });
    RunTo(2);
    // Comparing the whole list proves the order and also that each callback came once, as the
    // clock ran on long after the end.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "complete"}));
    // The delay ends at 0.25 and the half-second turn at 0.75; each callback belongs to the first
    // frame at or after its time.
    EXPECT_GE(startedAt, 0.25 - 1e-6);
    EXPECT_LT(startedAt, 0.25 + kStep);
    EXPECT_GE(completedAt, 0.75 - 1e-6);
    EXPECT_LT(completedAt, 0.75 + kStep);
    EXPECT_NEAR(updates, 31, 1);  // one per frame from the start to the landing
}

struct LoopCase {
    const char* name;
    // For a ping-pong, one count is a full there and back, so a count of 2 takes four one-second
    // legs and ends where it began.
    int count;
    LoopType type;
    std::vector<std::pair<double, float>> samples;  // time, x (1 s rounds from 0 to 10)
    double completesAt;                             // < 0: never
    // Read only for the loops that complete; the endless ones leave it at 0.
    float landsOn;
};

TEST_F(TweenTest, LoopAndPingPongCounts) {
    const LoopCase cases[] = {
        {"restart three times", 3, LoopType::Restart, {{0.25, 2.5f}, {1.25, 2.5f}, {2.75, 7.5f}}, 3, 10},
        {"ping-pong twice: there, back, there, back",
         2,
         LoopType::PingPong,
         {{0.5, 5}, {1.25, 7.5f}, {2.25, 2.5f}, {3.5, 5}},
         4,
         0},
        {"forever", kLoopForever, LoopType::Restart, {{5.5, 5}, {9.25, 2.5f}}, -1, 0},
        {"ping-pong forever", kLoopForever, LoopType::PingPong, {{7.25, 7.5f}, {8.5, 5}}, -1, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* go = Make("Hand");
        int completions = 0;
        double completedAt = -1;
        Tween::MoveLocalX(go, 10, 1).SetLoops(c.count, c.type).OnComplete([&] {
            ++completions;
            completedAt = Time::timeExact();
        });
        // The samples stand in rising time because one clock runs on from each to the next. For
        // the endless ping-pong, 7.25 s is 1.25 s into a four-leg pattern's second pair of legs: a
        // quarter of the way back from 10, so 7.5.
        for (auto [t, x] : c.samples) {
            RunTo(t);
            EXPECT_NEAR(go->transform()->localPosition().x, x, 0.01) << "at " << t;
        }
        RunTo(10);
        // By 10 s each finite case has long ended, so an endless loop must still be running and
        // must not have reported any completion.
        if (c.completesAt < 0) {
            EXPECT_EQ(completions, 0);
            EXPECT_TRUE(Tween::IsTweening(go));
        } else {
            EXPECT_EQ(completions, 1);
            EXPECT_NEAR(completedAt, c.completesAt, kStep);
            EXPECT_FLOAT_EQ(go->transform()->localPosition().x, c.landsOn);
        }
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDelayedCallsButNotThoseThatIgnoreIt) {
    GameObject* frozen = Make("Frozen");
    GameObject* free = Make("Free");
    bool called = false;
    Tween::MoveLocalX(frozen, 10, 1);
    Tween::MoveLocalX(free, 10, 1).SetIgnoreTimeScale();
    Tween::DelayedCall(frozen, 0.5f, [&] { called = true; });
    // Fifteen frames are 0.25 s: half the wait for the delayed call, and a quarter of each move.
    Frames(15);
    const float frozenAt = frozen->transform()->localPosition().x;
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(frozen->transform()->localPosition().x, frozenAt);
    EXPECT_FALSE(called);
    // This one has had 45 frames in all, 0.75 s of its second, as if the scale had never changed.
    EXPECT_NEAR(free->transform()->localPosition().x, 7.5f, 0.01);
    Time::SetTimeScale(1);
    Frames(15);
    // The call's wait was held as well: 15 frames before the stop and 15 after it make up its 0.5
    // s.
    EXPECT_TRUE(called);
    EXPECT_NEAR(frozen->transform()->localPosition().x, 5, 0.01);  // resumes where it stood
}

TEST_F(TweenTest, CancellingFromACallbackIsSafeAndSilencesTheCancelled) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    bool bCompleted = false;
    TweenHandle tb = Tween::MoveLocalX(b, 10, 1.5f).OnComplete([&] { bCompleted = true; });
    // Ends a tween on another object from inside a completion, while the frame's updates are still
    // being worked through.
    Tween::MoveLocalX(a, 10, 1).OnComplete([&] { Tween::Cancel(tb.id()); });
    // One that cancels itself while updating, and one that cancels everything on a's object.
    int selfUpdates = 0;
    // Declared ahead of its tween so the callback can capture it by reference; the callback reads
    // the id on a later frame, when the handle has been assigned.
    TweenHandle self;
    self = Tween::ScaleX(b, 2, 1).OnUpdate([&] {
        if (++selfUpdates == 3) Tween::Cancel(self.id());
    });
    RunTo(1);
    const float bAt = b->transform()->localPosition().x;
    // Stopped at 1 s of 1.5, b is near 6.67. A frame is worth about 0.11, so the tolerance allows
    // for b having moved, or not, in the frame of the cancel.
    EXPECT_NEAR(bAt, 10 * 1.0f / 1.5f, 0.15f);
    RunTo(3);
    EXPECT_FALSE(bCompleted);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, bAt);
    // The cancel on the third update takes effect at once: no fourth one arrives.
    EXPECT_EQ(selfUpdates, 3);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, CancelAllAndWorldResetFromInsideACallback) {
    GameObject* a = Make("A");
    int later = 0;
    // This call was made first, so it is the first of the two due at 0.1 s; the second must then
    // be dropped although its time has come.
    Tween::DelayedCall(a, 0.1f, [] { Tween::CancelAll(); });
    Tween::DelayedCall(a, 0.1f, [&] { ++later; });  // due the same frame, after the cancel
    Tween::MoveLocalX(a, 5, 1).OnComplete([&] { ++later; });
    RunTo(2);
    EXPECT_EQ(later, 0);
    // The move did run until the cancel, so its silence is not just that of a tween that never
    // started.
    EXPECT_EQ(a->transform()->localPosition().x > 0, true);

    // The same check with a reset of the whole world. Both calls have no owner and no wait, so
    // they are due together on the next frame.
    Tween::DelayedCall(nullptr, 0, [] { World::Reset(); });
    Tween::DelayedCall(nullptr, 0, [&] { ++later; });
    Frames(2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, CancelByObjectLeavesItsChildrenAndOtherObjects) {
    GameObject* item = Make("Item");
    GameObject* shadow = Make("Shadow", item);
    int fired = 0;
    Tween::MoveLocalY(item, 50, 1);
    // Still in its delay when the cancel comes. A waiting tween has to go too, which the unchanged
    // scale of 1 proves below.
    Tween::Scale(item, {2, 2, 2}, 1).SetDelay(0.5f);
    // Cancelling by object also takes the delayed calls bound to it.
    Tween::DelayedCall(item, 0.5f, [&] { ++fired; });
    Tween::MoveLocalY(shadow, -40, 1);
    EXPECT_TRUE(Tween::IsTweening(item));
    Frames(6);
    Tween::Cancel(item);
    EXPECT_FALSE(Tween::IsTweening(item));
    // The child is an object of its own and runs on to -40, even though its parent's tweens have
    // stopped.
    EXPECT_TRUE(Tween::IsTweening(shadow));
    const float y = item->transform()->localPosition().y;
    RunTo(1.5);
    EXPECT_FLOAT_EQ(item->transform()->localPosition().y, y);
    EXPECT_EQ(item->transform()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(shadow->transform()->localPosition().y, -40);
}

TEST_F(TweenTest, ADestroyedObjectEndsItsTweensAndDelayedActionsSilently) {
    GameObject* bubble = Make("Bubble");
    bubble->AddComponent<Image>();
    int calls = 0;
    Tween::Alpha(bubble, 0, 1).OnComplete([&] { ++calls; });
    Tween::MoveLocalX(bubble, 5, 1).OnUpdate([&] { ++calls; });
    Tween::DelayedCall(bubble, 0.5f, [&] { ++calls; });
    bool unbound = false;
    // Bound to no object, so destroying the bubble must not take it along; it shows that delayed
    // calls in general still fire.
    Tween::DelayedCall(nullptr, 0.5f, [&] { unbound = true; });
    Frames(1);
    // The first frame has already reported an update. Starting again from 0 leaves only the calls
    // made after the object is destroyed.
    calls = 0;
    engine::Destroy(bubble);
    RunTo(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(unbound);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, AlphaActsOnTheObjectsOwnGraphicOnly) {
    GameObject* rect = Make("Rect");
    GameObject* child = Make("Child", rect);
    rect->AddComponent<Image>();
    child->AddComponent<Image>();
    Tween::Alpha(rect, 0, 0.5f);
    RunTo(1);
    EXPECT_EQ(GraphicOf(rect)->color.a, 0);
    // The child has an image too, so its alpha would have dropped if the tween went down the
    // hierarchy.
    EXPECT_EQ(GraphicOf(child)->color.a, 1);
}

TEST_F(TweenTest, SpriteFramesAtSevenASecond) {
    GameObject* bubble = Make("Bubble");
    Image* image = bubble->AddComponent<Image>();
    const std::vector<Sprite> frames{Sprite("bubbles/a"), Sprite("bubbles/b"), Sprite("bubbles/c")};
    Tween::SpriteFrames(image, frames, 7);
    std::string shown;
    // Sampled at the first frame of each eighth of a second for two seconds.
    for (int i = 1; i < 16; ++i) {
        RunTo(i / 8.0);
        // The frame follows from the elapsed time, here the clock itself because the tween began
        // at 0. At 0.5 s, 3.5 is cut to 3, and 3 % 3 is the first sprite again.
        const int index = static_cast<int>(Time::timeExact() * 7) % 3;
        EXPECT_EQ(image->sprite, frames[index]) << "at " << Time::timeExact();
    }
    // With no loop count the frames repeat for ever.
    EXPECT_TRUE(Tween::IsTweening(bubble));

    // Once through, then the last frame stays and the completion comes.
    GameObject* stream = Make("Stream");
    Image* once = stream->AddComponent<Image>();
    double doneAt = -1;
    // The clock already stands near 1.9 s, so the second half of the test measures from here.
    const double from = Time::timeExact();
    Tween::SpriteFrames(once, frames, 7).SetLoops(1).OnComplete([&] { doneAt = Time::timeExact() - from; });
    RunTo(from + 1);
    EXPECT_EQ(once->sprite, frames.back());
    // Three frames at seven a second last 3/7 s, about 0.43: the last sprite gets its full turn
    // before the completion.
    EXPECT_NEAR(doneAt, 3.0 / 7, kStep);
}

TEST_F(TweenTest, DelayedCallsAreCancelledByIdOnly) {
    GameObject* owner = Make("Sfx");
    std::vector<int> fired;
    TweenHandle first = Tween::DelayedCall(owner, 0.9f, [&] { fired.push_back(1); });
    Tween::DelayedCall(owner, 0.9f, [&] { fired.push_back(2); });
    EXPECT_TRUE(Tween::IsRunning(first.id()));
    EXPECT_FALSE(Tween::IsTweening(owner));  // a delayed action is no tween
    // Both calls have the same owner and the same time, so only the id can tell them apart.
    Tween::Cancel(first.id());
    EXPECT_FALSE(Tween::IsRunning(first.id()));
    // One frame before both are due, to show that the remaining call does not come early.
    RunTo(0.9 - kStep);
    EXPECT_TRUE(fired.empty());
    RunTo(0.9);
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(TweenTest, ValueTweensReportEveryStep) {
    GameObject* sfx = Make("Sfx");
    std::vector<float> volumes;
    Vec3 last;
    // The type of the callback's parameter has to fit the value: a float here, a vector below. On
    // a tween that moves an object, a float callback is an error.
    Tween::Value(sfx, 1.0f, 0.0f, 0.15f).OnUpdate([&](float v) { volumes.push_back(v); });
    Tween::Value(sfx, Vec3{0, 0, 0}, Vec3{2, 4, 6}, 1).SetEase(Ease::InQuad).OnUpdate([&](Vec3 v) {
        last = v;
    });
    RunTo(0.5);
    // In quad gives 0.25 at half time, so y is 4 * 0.25 = 1.
    EXPECT_NEAR(last.y, 4 * 0.25f, 1e-3);
    ASSERT_FALSE(volumes.empty());
    // The last report is the exact end value, so a volume faded this way finishes fully silent.
    EXPECT_EQ(volumes.back(), 0.0f);
    // Strictly falling, which also means that the end value is not reported a second time.
    for (size_t i = 1; i < volumes.size(); ++i) EXPECT_LT(volumes[i], volumes[i - 1]);
    RunTo(1);
    EXPECT_EQ(last, (Vec3{2, 4, 6}));
}

TEST_F(TweenTest, BadInputIsAnErrorThatNamesIt) {
    GameObject* lid = Make("Lid");
    struct Bad {
        const char* fragment;
        std::function<void()> act;
    };
    // The order matters in two places. The alpha case needs a lid without an image, and the sprite
    // case adds one, so it has to come later. The first case must also be one that names the lid,
    // because the check after the loop reads the first error.
    const Bad cases[] = {
        {"an alpha tween needs an image", [&] { Tween::Alpha(lid, 0, 1); }},
        {"needs a canvas group", [&] { Tween::CanvasAlpha(lid, 0, 1); }},
        {"no object to tween", [] { Tween::MoveLocalX(nullptr, 1, 1); }},
        {"a duration below 0", [&] { Tween::ScaleX(lid, 2, -1); }},
        {"takes a vector", [&] { Tween::MoveLocal(lid, {}, 1).SetFrom(2.0f); }},
        {"does not take a vector", [&] { Tween::MoveLocalX(lid, 1, 1).SetFrom(Vec3{}); }},
        {"does not take a colour", [&] { Tween::Value(lid, 0.0f, 1.0f, 1).SetFrom(Color{}); }},
        {"a count of at least 1", [&] { Tween::RotateZ(lid, 1, 1).SetLoops(0); }},
        {"has no float value", [&] { Tween::MoveLocalX(lid, 1, 1).OnUpdate([](float) {}); }},
        {"needs at least one sprite", [&] { Tween::SpriteFrames(lid->AddComponent<Image>(), {}, 7); }},
        {"no action to call", [&] { Tween::DelayedCall(lid, 1, nullptr); }},
    };
    for (const Bad& b : cases) {
        Log::ExpectError(b.fragment);
        const int before = Log::ErrorCount();
        b.act();
        // Runs a frame before counting, so an error is caught whether it is logged by the call or
        // by the tween's first step.
        Frames(1);
        // Some cases make a proper tween before the faulty call on it; clearing them keeps one
        // case from reaching into the next.
        Tween::CancelAll();
        EXPECT_EQ(Log::ErrorCount(), before + 1) << b.fragment;
        // Guards the call to back() below, which has no meaning on an empty list.
        ASSERT_FALSE(Log::Errors().empty());
        EXPECT_NE(Log::Errors().back().find(b.fragment), std::string::npos) << Log::Errors().back();
    }
    // The object is named where there is one.
    EXPECT_NE(Log::Errors().front().find("\"Lid\""), std::string::npos) << Log::Errors().front();
    Tween::CancelAll();
}

}  // namespace
