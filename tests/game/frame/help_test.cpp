// The hint hand on the lab scene, frame by frame on the simulated clock.
#include "game/frame/help.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type.h"
#include "engine/platform/screen.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Frame quantisation: a cycle starts on the first frame at or after its due time, so the
// second cycle may lag the clock by up to two frames.
constexpr double kSlack = 2.5 / 60;

// One recorded frame. The on/off state comes from the hand picture, but scale and both positions
// come from the Help object. t counts seconds from Begin until FromFirstShow shifts it.
struct Sample {
    double t;
    bool hand;
    float scale;
    Vec3 world;
    Vec3 local;
};

// A frame at which the hand's active state differs from the frame before.
struct Toggle {
    double t;
    bool on;
};

// Tests call Begin, make a request, Record some seconds of frames, and then ask Toggles, Pops or
// At what happened. Nothing is sampled outside Record, so frames run through the harness directly
// leave no trace.
class HelpTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.LoadScene("Help Lab"));
        helpObject = harness.Find("Help");
        ASSERT_NE(helpObject, nullptr);
        help = helpObject->GetComponent<game::Help>();
        hand = harness.Find("Hand");
        ASSERT_NE(help, nullptr);
        ASSERT_NE(hand, nullptr);
        help->StopHelp();  // the lab starts with a request pending for its buttons
        tomato = harness.Find("Tomato")->transform()->position();
        bowl = harness.Find("Bowl")->transform()->position();
    }

    // Marks the hint's start and records every frame for `seconds` after it.
    void Begin() {
        t0 = harness.now();
        samples.clear();
    }
    void Record(double seconds) {
        const double until = harness.now() + seconds;
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many.
        while (harness.now() < until - 1e-9) {
            harness.Frame();
            Take();
        }
    }
    void Take() {
        engine::Transform* tr = helpObject->transform();
        samples.push_back({harness.now() - t0, hand->activeSelf(), tr->localScale().x, tr->position(),
                           tr->localPosition()});
    }
    // Times from the frame the hand first showed, where the hint's own timeline begins.
    void FromFirstShow() {
        auto toggles = Toggles();
        ASSERT_FALSE(toggles.empty());
        // Toggle times are read before the shift, so the first show lands on 0. Checks measured
        // from the request, such as ExpectToggles, therefore come before this call.
        for (Sample& s : samples) s.t -= toggles[0].t;
    }
    // The last frame at or before `t`.
    const Sample& At(double t) const {
        // Samples are in time order, so the last match wins. A time before the first sample gives
        // the first sample, and at least one must have been recorded.
        const Sample* best = &samples.front();
        for (const Sample& s : samples)
            if (s.t <= t + 1e-9) best = &s;
        return *best;
    }
    std::vector<Toggle> Toggles() const {
        std::vector<Toggle> out;
        // Starting from false means a hand already showing in the first sample counts as a toggle,
        // which the checks after a stop rely on.
        bool was = false;
        for (const Sample& s : samples) {
            if (s.hand != was) out.push_back({s.t, s.hand});
            was = s.hand;
        }
        return out;
    }
    // Frames where the pop begins: the scale jumps to 1.2 from 1 or below.
    std::vector<double> Pops() const {
        std::vector<double> out;
        float was = 1;
        for (const Sample& s : samples) {
            // Both bounds are needed: 0.8 or 1 jumping to about 1.2 counts once, while the
            // shrinking from 1.2 to 1.19 in the next frames does not. The first sample can count
            // too, as the scale before it is taken as 1.
            if (s.scale > 1.15f && was <= 1.0f + 1e-4f) out.push_back(s.t);
            was = s.scale;
        }
        return out;
    }
    void ExpectToggles(const std::vector<Toggle>& want) const {
        auto got = Toggles();
        // The loop indexes both lists by the expected size, so the counts have to agree first.
        ASSERT_EQ(got.size(), want.size()) << Describe(got);
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].on, want[i].on) << "toggle " << i << Describe(got);
            EXPECT_NEAR(got[i].t, want[i].t, kSlack) << "toggle " << i << Describe(got);
        }
    }
    static std::string Describe(const std::vector<Toggle>& got) {
        std::string s = "\n  saw:";
        for (const Toggle& g : got) s += engine::Str(" ", g.on ? "on@" : "off@", g.t);
        return s;
    }

    support::Harness harness;
    GameObject* helpObject = nullptr;
    GameObject* hand = nullptr;
    game::Help* help = nullptr;
    Vec3 tomato, bowl;
    double t0 = 0;
    std::vector<Sample> samples;
};

void ExpectNear(Vec3 got, Vec3 want, float eps, const char* what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

// Reads a private field through the component's reflection data. The cast is unchecked, so V must
// be the field's declared type; the reference points into help and lasts as long as it does.
template <typename V>
const V& Private(game::Help* help, const char* field) {
    const engine::FieldInfo* f = help->Type().FindField(field);
    EXPECT_NE(f, nullptr) << field;
    return *static_cast<const V*>(f->address(help));
}

TEST_F(HelpTest, HandAndScaleStartHidden) {
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(help->isShowingHelp);
    EXPECT_EQ(helpObject->transform()->localScale(), Vec3(1, 1, 1));
}

// One drag cycle and the start of the next, for a long move, a short one and none at all.
TEST_F(HelpTest, DragCycleFollowsTheMoveTime) {
    struct Case {
        const char* name;
        Vec3 offset;  // end minus start, world units
    };
    const Case cases[] = {
        {"across the counter", {11.111111f, 0, 0}},
        {"five units up", {0, 5, 0}},
        {"start is the end", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        help->StopHelp();
        const Vec3 start = tomato, end = tomato + c.offset;
        // The hand glides at 5 world units a second: 11.11 units take about 2.22 s, 5 units take 1
        // s.
        const double m = c.offset.Length() / 5;
        // From the first show, the hand pauses until 0.4, glides for m, presses for 0.3 and is
        // hidden at 1.1 + m. It then stays hidden for 1.5 + m, which makes 4.6 s for the five-unit
        // move and 2.6 s for none.
        const double cycle = 2.6 + 2 * m;
        Begin();
        help->ShowHelp(start, end, 0);
        EXPECT_TRUE(help->isShowingHelp);
        // Stops 0.1 s short of the third cycle, whose first show would add a fifth toggle.
        Record(2 * cycle - 0.1);

        ExpectToggles({{0, true}, {1.1 + m, false}, {cycle, true}, {cycle + 1.1 + m, false}});
        FromFirstShow();
        // Half a frame past a due time picks the frame that has just reached it; a whole frame
        // before picks one that surely has not.
        const double frame = 1.0 / 60, half = 0.5 / 60;
        ExpectNear(At(0).world, start, 1e-3f, "placed at the start");
        EXPECT_NEAR(At(0).scale, 1.2f, 0.01f) << "the pop starts big";
        EXPECT_GT(At(0.25 - frame).scale, 1.0f) << "for a quarter second";
        EXPECT_NEAR(At(0.25 + half).scale, 1.0f, 1e-4f) << "and settles";
        ExpectNear(At(0.4 - frame).world, start, 1e-3f, "still during the pause");
        // With the start on the end there is no half way and no early arrival to tell apart.
        if (m > 0) {
            ExpectNear(At(0.4 + m / 2 + half).world, start + c.offset * 0.5f, 0.05f, "half way, linear");
            EXPECT_GT((At(0.4 + m - frame).world - end).Length(), 1e-3f) << "not there before its time";
        }
        ExpectNear(At(0.4 + m + frame).world, end, 1e-3f, "at the end");
        EXPECT_LT(At(0.4 + m + 0.05).scale, 1.0f) << "the press begins on arrival";
        EXPECT_NEAR(At(0.7 + m + frame).scale, 0.8f, 1e-4f) << "pressed";
        ExpectNear(At(cycle + kSlack).world, start, 1e-3f, "back at the start next cycle");
        EXPECT_NEAR(At(cycle + kSlack).scale, 1.2f, 0.02f) << "popping again";
        EXPECT_TRUE(help->isShowingHelp);
    }
}

TEST_F(HelpTest, RequestsWaitForTheirDelay) {
    struct Case {
        const char* name;
        std::function<void(game::Help&, Vec3, Vec3)> show;
        double delay;
    };
    // Delay is the time until the hand is seen, which is not always the number passed: a blink
    // asked for after 1 s stays dark for another 0.1 s and so shows at 1.1.
    const Case cases[] = {
        {"stored points",
         [](game::Help& h, Vec3 a, Vec3 b) {
             // This request is stopped at once and serves to store the two points, which the
             // overload taking just a delay then uses.
             h.ShowHelp(a, b, 0);
             h.StopHelp();
             h.ShowHelp(1.5f);
         },
         1.5},
        {"world points", [](game::Help& h, Vec3 a, Vec3 b) { h.ShowHelp(a, b, 0.75f); }, 0.75},
        {"replacing", [](game::Help& h, Vec3 a, Vec3 b) { h.ShowHelp(a, b, 2, false); }, 2},
        {"blink", [](game::Help& h, Vec3, Vec3) { h.ShowBlinkHelp(1); }, 1 + 0.1},
        {"back and forth",
         [](game::Help& h, Vec3, Vec3) {
             h.ShowBackNForthHelp({0, 0, 0}, 0.5f, 1);
         },
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        help->StopHelp();
        Begin();
        c.show(*help, tomato, bowl);
        EXPECT_TRUE(help->isShowingHelp);
        // The extra 0.1 s is six frames, more than the 2.5 frames of slack, so a show that is late
        // but allowed is still recorded.
        Record(c.delay + 0.1);
        auto toggles = Toggles();
        ASSERT_FALSE(toggles.empty());
        EXPECT_TRUE(toggles[0].on);
        EXPECT_NEAR(toggles[0].t, c.delay, kSlack);
    }
}

TEST_F(HelpTest, BlinkFlashesTwiceEveryThreeSeconds) {
    helpObject->transform()->SetPosition(bowl);
    Begin();
    help->ShowBlinkHelp(0);
    // Each round is 0.2 s on, 0.2 off and 0.2 on, starting 0.1 s in and repeating every 3 s.
    // Ending at 6.9 takes in the third round, over at 6.7, and not the fourth at 9.1.
    Record(6.9);
    ExpectToggles({{0.1, true},
                   {0.3, false},
                   {0.5, true},
                   {0.7, false},
                   {3.1, true},
                   {3.3, false},
                   {3.5, true},
                   {3.7, false},
                   {6.1, true},
                   {6.3, false},
                   {6.5, true},
                   {6.7, false}});
    for (const Sample& s : samples) ExpectNear(s.world, bowl, 1e-4f, "the blink does not move");
}

TEST_F(HelpTest, BackAndForthGoesTwiceThenRests) {
    engine::Transform* tr = helpObject->transform();
    const Vec3 home = tr->localPosition(), there{380, 100, 0};
    const float t = 0.8f;
    Begin();
    help->ShowBackNForthHelp(there, 0, t);
    // Four legs of 0.8 s make 3.2, and 0.4 s at rest brings the hide to 3.6. After 2 s hidden the
    // next round starts at 5.6.
    const double rest = 4 * t + 0.4, next = rest + 2;
    // 11.1 s, just short of the third round at 11.2.
    Record(2 * next - 0.1);
    ExpectToggles({{0, true}, {rest, false}, {next, true}, {next + rest, false}});
    FromFirstShow();
    struct Stop {
        double at;
        Vec3 where;
        const char* what;
    };
    for (const Stop& s : {Stop{t, there, "there"}, Stop{2 * t, home, "back"},
                          Stop{3 * t, there, "there again"}, Stop{4 * t, home, "back again"},
                          Stop{rest, home, "resting"}, Stop{next + t, there, "there next round"}}) {
        // The tolerance of 1 is in local units, and allows for the sampled frame lying a little
        // past the turning point.
        ExpectNear(At(s.at + 0.5 / 60).local, s.where, 1, s.what);
    }
    ExpectNear(At(t / 2 + 0.5 / 60).local, (home + there) * 0.5f, 1, "half way, linear");
}

// StopHelp before the hand shows, and part way through each kind of hint.
TEST_F(HelpTest, StopEndsEveryHint) {
    struct Case {
        const char* name;
        std::function<void(game::Help&, Vec3, Vec3)> show;
        double stopAt;
        bool shown;  // whether the hand has shown by then
    };
    // About 2.22 s, which places the drag rows: the glide lasts from 0.4 to 2.62, so 1.5 is within
    // it; 2.82 falls in the press; 6.44 lies between the hide at 3.32 and the next show at 7.04.
    const double m = 800.0 / 72 / 5;  // tomato to bowl
    const Case cases[] = {
        {"drag, in its delay", [](game::Help& h, Vec3 a, Vec3 b) { h.ShowHelp(a, b, 1); }, 0.5, false},
        {"blink, in its delay", [](game::Help& h, Vec3, Vec3) { h.ShowBlinkHelp(1); }, 0.5, false},
        {"back and forth, in its delay",
         [](game::Help& h, Vec3, Vec3) {
             h.ShowBackNForthHelp({0, 0, 0}, 1, 1);
         },
         0.5, false},
        {"drag, gliding", [](game::Help& h, Vec3 a, Vec3 b) { h.ShowHelp(a, b, 0); }, 1.5, true},
        {"drag, pressed", [](game::Help& h, Vec3 a, Vec3 b) { h.ShowHelp(a, b, 0); }, 0.4 + m + 0.2, true},
        {"drag, between cycles", [](game::Help& h, Vec3 a, Vec3 b) { h.ShowHelp(a, b, 0); }, 2 + 2 * m, true},
        {"blink, lit", [](game::Help& h, Vec3, Vec3) { h.ShowBlinkHelp(0); }, 0.2, true},
        {"blink, between flashes", [](game::Help& h, Vec3, Vec3) { h.ShowBlinkHelp(0); }, 2, true},
        {"back and forth, moving",
         [](game::Help& h, Vec3, Vec3) {
             h.ShowBackNForthHelp({0, 0, 0}, 0, 1);
         },
         0.5, true},
        {"back and forth, resting",
         [](game::Help& h, Vec3, Vec3) {
             h.ShowBackNForthHelp({0, 0, 0}, 0, 1);
         },
         4.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        help->StopHelp();
        // The case before left the object wherever its hint was stopped.
        helpObject->transform()->SetPosition(tomato);
        Begin();
        c.show(*help, tomato, bowl);
        Record(c.stopAt);
        EXPECT_EQ(!Toggles().empty(), c.shown);
        help->StopHelp();
        EXPECT_FALSE(hand->activeSelf()) << "hidden at once";
        EXPECT_FALSE(help->isShowingHelp);
        EXPECT_EQ(helpObject->transform()->localScale(), Vec3(1, 1, 1));
        const Vec3 stoppedAt = helpObject->transform()->position();
        // Toggles from before the stop must not count against the check that nothing shows after
        // it.
        samples.clear();
        // Longer than a full cycle of any hint here, the drag's 7.04 s being the longest, so a
        // chain that survived the stop would show itself.
        Record(12);
        EXPECT_TRUE(Toggles().empty()) << "nothing shows after the stop" << Describe(Toggles());
        for (const Sample& s : samples) {
            ExpectNear(s.world, stoppedAt, 1e-4f, "stays where it stopped");
            // Compared exactly, and an ASSERT, so a wrong scale is reported once instead of for
            // hundreds of frames.
            ASSERT_EQ(s.scale, 1.0f);
        }
    }
}

// A plain request runs beside the one already going; a replacing one stops it first.
TEST_F(HelpTest, SecondDragRequestRunsBesideOrReplaces) {
    const Vec3 start = tomato, end = tomato + Vec3{0, 5, 0};  // m = 1, cycle 4.6 s
    struct Case {
        const char* name;
        bool replacing;
        std::vector<double> pops;
    };
    // Side by side, the first chain pops at 0 and 4.6 and the second, a second later, at 1 and
    // 5.6. When replaced, the first is stopped before its first frame, which leaves 1 and 5.6.
    const Case cases[] = {
        {"side by side", false, {0, 1, 4.6, 5.6}},
        {"replacing", true, {1, 5.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        help->StopHelp();
        Begin();
        if (c.replacing) {
            help->ShowHelp(start, end, 0, false);
            // The fourth argument picks the overload that stops the running hint first; false
            // means the points are in world space.
            help->ShowHelp(start, end, 1, false);
        } else {
            help->ShowHelp(start, end, 0);
            help->ShowHelp(start, end, 1);
        }
        // Takes in two pops of each chain; the third would come at 9.2.
        Record(7);
        auto pops = Pops();
        ASSERT_EQ(pops.size(), c.pops.size());
        for (size_t i = 0; i < pops.size(); ++i) EXPECT_NEAR(pops[i], c.pops[i], kSlack) << "pop " << i;
        // Both chains end with one stop.
        help->StopHelp();
        samples.clear();
        // More than one 4.6 s cycle, so either chain would pop again if the stop had missed it.
        Record(6);
        EXPECT_TRUE(Toggles().empty());
        EXPECT_TRUE(Pops().empty());
    }
}

TEST_F(HelpTest, FromObjectToObjectAddsOffsetsAndKeepsTheTargetDepth) {
    GameObject* from = harness.Find("Tomato");
    GameObject* to = harness.Find("Bowl");
    help->ShowBlinkHelp(0);
    // The first flash is lit from 0.1 to 0.3 s, so the hand is showing when the new request
    // arrives.
    harness.Advance(0.2);
    ASSERT_TRUE(hand->activeSelf());

    // The two depths differ on purpose: the start's 3 is added, while the end's 7 must be ignored
    // in favour of the bowl's own depth.
    const Vec3 fromOffset{0.5f, 1.0f, 3}, toOffset{-0.25f, 0.75f, 7};
    Begin();
    help->ShowHelp(from, to, fromOffset, toOffset);
    EXPECT_FALSE(hand->activeSelf()) << "a running hint is stopped first";
    EXPECT_TRUE(help->isShowingHelp);
    // Both points are world positions, so a flag left from an earlier local hint would misplace
    // the hand.
    EXPECT_FALSE(Private<bool>(help, "isLocal"));
    const Vec3 start = tomato + fromOffset;
    const Vec3 end{bowl.x + toOffset.x, bowl.y + toOffset.y, bowl.z};
    ExpectNear(Private<Vec3>(help, "helpStartPos"), start, 1e-4f, "start");
    ExpectNear(Private<Vec3>(help, "helpEndPos"), end, 1e-4f, "end");

    const double m = (end - start).Length() / 5;
    // This overload takes no delay and waits 1 s by itself; then come the pause, the glide and a
    // little over.
    Record(1 + 0.4 + m + 0.1);
    auto toggles = Toggles();
    ASSERT_FALSE(toggles.empty());
    EXPECT_NEAR(toggles[0].t, 1, kSlack) << "a second later, not blinking";
    FromFirstShow();
    const double frame = 1.0 / 60, half = 0.5 / 60;
    ExpectNear(At(0).world, start, 1e-3f, "placed at the offset start");
    // The depth difference counts in the distance, so half the move time is half the way.
    ExpectNear(At(0.4 + m / 2 + half).world, (start + end) * 0.5f, 0.05f, "half way");
    ExpectNear(At(0.4 + m + frame).world, end, 1e-3f, "lands at the end, in the target's depth");
}

TEST_F(HelpTest, FromObjectWithoutObjectSaysWhichIsMissing) {
    engine::Log::ExpectError("ShowHelp got no object to end at");
    help->ShowHelp(harness.Find("Tomato"), nullptr, {}, {});
    // Twice the 1 s this overload waits, so a hint started in spite of the missing object would be
    // seen.
    harness.Advance(2);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
}

TEST_F(HelpTest, LocalDragUsesLocalPoints) {
    const Vec3 start{-300, 50, 0}, end{200, 50, 0};
    Begin();
    help->ShowHelp(start, end, 0, true);
    // Long enough to place the hand and short of the 0.4 s at which it moves, so the last sample's
    // world position is still that of the start.
    Record(0.1);
    ExpectNear(samples.back().local, start, 1e-3f, "placed locally");
    // The move time is measured from the world position to the local end, whatever the points are.
    const double m = (end - samples.back().world).Length() / 5;
    // With the 0.1 s already recorded this reaches 1.2 + m, just past the hide at 1.1 + m.
    Record(1.1 + m);
    ExpectNear(At(0.4 + m + kSlack).local, end, 1e-3f, "moved locally");
    // Checked 0.1 s early, so a glide timed by a shorter distance, which would have arrived
    // already, fails here.
    EXPECT_GT((At(0.4 + m - 0.1).local - end).Length(), 1) << "not sooner";
    ExpectToggles({{0, true}, {1.1 + m, false}});
}

// Uses its own harness and a Help built by hand, because the fixture insists on finding a hand.
TEST(HelpWake, WithoutAChildItSaysSo) {
    support::Harness harness;
    ASSERT_TRUE(harness.LoadScene("Help Lab"));
    engine::Log::ExpectError("Help on \"Lone Help\": no hand picture");
    GameObject* go = GameObject::Create("Lone Help");
    auto* help = go->AddComponent<game::Help>();
    // The component looks for its hand as it wakes or starts, so the error is in the log after
    // this frame.
    harness.Frame();
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    help->ShowHelp(Vec3{0, 0, 90}, Vec3{1, 0, 90}, 0);
    // A distance of 1 gives a glide of 0.2 s and a cycle of 3 s, so show, move, press and hide all
    // run without the picture.
    harness.Advance(3);
    EXPECT_EQ(engine::Log::ErrorCount(), 1) << "runs without a hand to show";
}

// Near an edge or a corner the hand turns about its fingertip so its body stays on the screen,
// on every screen shape; in the open it stays as drawn. A drag hint keeps one pose from its
// start to its end, so the body is on the screen all the way.
TEST_F(HelpTest, NearAnEdgeTheHandTurnsOntoTheScreenWithItsFingertipOnThePoint) {
    using Pose = game::Help::HandPose;
    // A spot on the screen and the pose expected there. In a pose the first number is the turn in
    // degrees and the second is 1 as drawn or -1 mirrored.
    struct Place {
        const char* where;
        float u, v;  // 0 or 1: at that edge, the inset away from it; else a share of the screen
        Pose pose;
    };
    // Edges a finger's width in; corners far enough in that some pose fits.
    const Place places[] = {
        {"centre", 0.5f, 0.5f, {0, 1}},          {"top", 0.5f, 1, {0, 1}},
        {"bottom", 0.5f, 0, {180, 1}},           {"left", 0, 0.5f, {90, 1}},
        {"right", 1, 0.5f, {270, 1}},            {"top left", 0, 1, {0, 1}},
        {"top right", 1, 1, {0, -1}},            {"bottom left", 0, 0, {180, -1}},
        {"bottom right", 1, 0, {180, 1}},
    };
    struct Size {
        int w, h;
    };
    // Where the svg's fingertip is, from the hand picture's centre.
    const Vec3 fingertip{-18, 64, 0};
    GameObject* canvas = harness.Find("Canvas");
    for (Size size : {Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}}) {
        engine::Screen::SetSize(size.w, size.h);
        // The frame lets the canvas take the new size before its corners and scale are read.
        harness.Frame();
        // Corner 0 holds the lowest x and y and corner 2 the highest, which is how the bounds
        // below use them.
        const auto screen = canvas->transform()->GetWorldCorners();
        const float ui = canvas->transform()->lossyScale().x;  // world units per UI unit
        const float eps = 1e-3f;
        for (const Place& p : places) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " " << p.where);
            const bool corner = (p.u == 0 || p.u == 1) && (p.v == 0 || p.v == 1);
            // Insets are given in UI units and turned into world units, so they mean the same on
            // each screen size.
            const float inset = (corner ? 45 : 8) * ui;
            // Maps a share to a coordinate: 0 gives lo plus the inset, 1 gives hi minus it, and
            // 0.5 between -8 and 8 gives 0.
            auto along = [&](float share, float lo, float hi) {
                if (share == 0) return lo + inset;
                if (share == 1) return hi - inset;
                return lo + share * (hi - lo);
            };
            const Vec3 point{along(p.u, screen[0].x, screen[2].x), along(p.v, screen[0].y, screen[2].y),
                             screen[0].z};
            // The last place's hint has to end before the object moves, so that the new blink
            // chooses its pose from the new point.
            help->StopHelp();
            helpObject->transform()->SetPosition(point);
            help->ShowBlinkHelp(0);
            // Between 0.1 and 0.3 s the blink is lit, so the hand can be measured.
            harness.Advance(0.15);
            ASSERT_TRUE(hand->activeSelf());
            EXPECT_EQ(help->handPose().turn, p.pose.turn);
            EXPECT_EQ(help->handPose().mirror, p.pose.mirror);
            // Going through the hand's transform applies its turn and mirroring, so the drawn
            // fingertip itself must lie on the point.
            const Vec3 tip = hand->transform()->TransformPoint(fingertip);
            EXPECT_NEAR(tip.x, point.x, eps);
            EXPECT_NEAR(tip.y, point.y, eps);
            for (const Vec3& c : hand->transform()->GetWorldCorners()) {
                EXPECT_GE(c.x, screen[0].x - eps);
                EXPECT_LE(c.x, screen[2].x + eps);
                EXPECT_GE(c.y, screen[0].y - eps);
                EXPECT_LE(c.y, screen[2].y + eps);
            }
        }

        // From the middle to the bottom edge: upside down from the start, so it fits all the way.
        help->StopHelp();
        const Vec3 middle{(screen[0].x + screen[2].x) / 2, (screen[0].y + screen[2].y) / 2, screen[0].z};
        // Upright is the pose for the middle, as the centre row shows, so a turn of 180 at the
        // start proves that the end of the drag was counted in.
        const Vec3 bottom{middle.x, screen[0].y + 8 * ui, middle.z};
        help->ShowHelp(middle, bottom, 0, false);
        // Three frames in, well inside the 0.4 s pause, so the hand has not left the middle.
        harness.Advance(0.05);
        ASSERT_TRUE(hand->activeSelf());
        EXPECT_EQ(help->handPose(), (Pose{180, 1}));
        help->StopHelp();
    }
    // The screen size is shared state, so the last size tried must not carry over into other
    // tests.
    engine::Screen::SetSize(1280, 720);
}

}  // namespace
