/*
 * Checks how tweens, waits and callbacks are laid out on a shared timeline, and what becomes of
 * the timeline when it, its owner or one of its objects goes away. Most tests build a sequence at
 * time 0, run the clock past its end and compare the final transforms with the notes that
 * callbacks left in the log. Tweens are made first and then handed to the sequence, which takes
 * each one over until it has started. A sequence object is only a handle to the timeline: it can
 * go out of scope while the timeline runs on.
 */
#include "engine/tween/tween_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tween_test_support.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Time;
using engine::Tween;
using engine::TweenHandle;
using engine::TweenSequence;
using engine::Vec3;

class TweenSequenceTest : public tween_test::TweenWorld {
protected:
    // "what@seconds", the clock rounded to milliseconds.
    void Note(const std::string& what) { log.push_back({what, Time::timeExact()}); }
    // Puts a note at both ends of a tween and hands the handle back, so it can wrap a tween right
    // inside an Append or Join.
    TweenHandle Logged(TweenHandle h, const std::string& name) {
        return h.OnStart([this, name] { Note(name + " starts"); }).OnComplete([this, name] {
            Note(name + " ends");
        });
    }
    std::vector<std::pair<std::string, double>> log;
};

TEST_F(TweenSequenceTest, AppendJoinInsertWaitAndCallbacksOnTheClock) {
    GameObject* pan = Make("Pan");
    GameObject* water = Make("Water");
    // The sequence has an owner of its own, which need not be the object its tweens move; the
    // water below is another one.
    TweenSequence s = Tween::Sequence(pan);
    s.Append(Logged(Tween::MoveLocalX(pan, 112, 1), "slide in"))                         // 0 - 1
        .Join(Logged(Tween::ScaleX(water, 2, 0.5f), "stream"))                           // 0 - 0.5
        .AppendInterval(0.5f)                                                            // to 1.5
        .AppendCallback([this] { Note("sound"); })                                       // 1.5
        .Append(Logged(Tween::MoveLocalX(pan, 680, 0.5f).SetDelay(0.25f), "slide out"))  // 1.75 - 2.25
        .Insert(0.25f, Logged(Tween::RotateZ(pan, 45, 0.5f), "tilt"))                    // 0.25 - 0.75
        .InsertCallback(3, [this] { Note("show tea"); });
    // Only the appended parts move the position: 1 + 0.5 + 0.25 of delay + 0.5 = 2.25. Join and
    // Insert leave it alone, while the duration reaches to the latest item, the callback inserted
    // at 3.
    EXPECT_FLOAT_EQ(s.Position(), 2.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 3);

    // The second slide is half done here: x is near 396. Had it started from the pan's first
    // position, 0, it would be at 340.
    RunTo(2.0);
    // The second slide starts from where the first one landed, not from where the pan stood at the start.
    EXPECT_NEAR(pan->transform()->localPosition().x, 112 + (680 - 112) * 0.5f, 1.5f);
    RunTo(4);
    const std::vector<std::pair<std::string, double>> expected = {
        {"slide in starts", 0},   {"stream starts", 0}, {"tilt starts", 0.25}, {"stream ends", 0.5},
        {"tilt ends", 0.75},      {"slide in ends", 1}, {"sound", 1.5},        {"slide out starts", 1.75},
        {"slide out ends", 2.25}, {"show tea", 3},
    };
    // Stops the test on a different count, since the loop below indexes both lists alike.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        // The order is checked along with the times: parts due on the same frame must follow each
        // other as they were added.
        EXPECT_EQ(log[i].first, expected[i].first);
        // On the first frame at or after its time.
        EXPECT_GE(log[i].second, expected[i].second - 1e-6) << log[i].first;
        EXPECT_LT(log[i].second, expected[i].second + kStep + 1e-6) << log[i].first;
    }
    EXPECT_FLOAT_EQ(pan->transform()->localPosition().x, 680);
    EXPECT_FALSE(s.IsRunning());
}

TEST_F(TweenSequenceTest, ASquashIsItsStepsOneAfterAnother) {
    GameObject* item = Make("Item");
    const float s = 1;
    TweenSequence seq = Tween::Sequence(item);
    seq.AppendInterval(1)
        .Append(Tween::Scale(item, {s + 0.1f, s - 0.1f, 0}, 0.125f))
        .Append(Tween::Scale(item, {s - 0.1f, s + 0.1f, 0}, 0.125f))
        .AppendInterval(0.1f)
        .Append(Tween::Scale(item, {s, s, 0}, 0.15f));
    // The waits count like the steps: 1 + 0.125 + 0.125 + 0.1 + 0.15 = 1.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    // 0.1 s into a step of 0.125 s is four fifths of the way from 1 to 1.1, hence 1.08.
    RunTo(1.1);
    EXPECT_NEAR(item->transform()->localScale().x, 1.08f, 0.015f);
    // The second step ended at 1.25 and the last begins at 1.35, so the item rests exactly on the
    // second step's end.
    RunTo(1.3);
    EXPECT_EQ(item->transform()->localScale(), (Vec3{0.9f, 1.1f, 0}));
    RunTo(1.5);
    EXPECT_EQ(item->transform()->localScale(), (Vec3{1, 1, 0}));
}

TEST_F(TweenSequenceTest, AnEndlessTweenDoesNotHoldTheTimeline) {
    GameObject* stream = Make("Stream");
    auto* image = stream->AddComponent<engine::Image>();
    TweenSequence seq = Tween::Sequence(stream);
    // Sprite frames with no loop count go round for ever, so they have no end to append after. The
    // sequence gives them no length, and the callback falls at 0.
    seq.Append(Tween::SpriteFrames(image, {engine::Sprite("a"), engine::Sprite("b")}, 9))
        .AppendCallback([this] { Note("next"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
    Frames(1);
    ASSERT_EQ(log.size(), 1u);
    // The sequence has gone past the frames, but they keep playing.
    EXPECT_TRUE(Tween::IsTweening(stream));
}

TEST_F(TweenSequenceTest, CancellingASequenceStopsWhatIsLeftOfIt) {
    GameObject* hand = Make("Hand");
    TweenSequence seq = Tween::Sequence(hand);
    seq.Append(Tween::Scale(hand, {0.8f, 0.8f, 0.8f}, 0.3f))
        .AppendCallback([this] { Note("hide"); })
        .Append(Tween::MoveLocalX(hand, 50, 1));
    // Half way through the first step; the callback and the slide are still waiting.
    RunTo(0.15);
    Tween::Cancel(seq.id());
    EXPECT_FALSE(seq.IsRunning());
    RunTo(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(hand->transform()->localPosition().x, 0);
    // Cancelling leaves the scale where it had got to, between 1 and 0.8: it neither jumps to the
    // end nor goes back.
    EXPECT_LT(hand->transform()->localScale().x, 1);
    EXPECT_GT(hand->transform()->localScale().x, 0.8f);
}

TEST_F(TweenSequenceTest, CancellingAnObjectTakesItsWaitingTweensOutOfEverySequence) {
    GameObject* item = Make("Item");
    GameObject* shadow = Make("Shadow");
    // Without an owner, so the cancel below can touch the item's tween alone and not the sequence
    // as a whole.
    TweenSequence seq = Tween::Sequence(nullptr);
    seq.Append(Tween::MoveLocalY(shadow, -40, 0.5f))
        .Append(Tween::MoveLocalY(item, 50, 0.5f))
        .AppendCallback([this] { Note("shadow back"); })
        .Append(Tween::MoveLocalY(shadow, 0, 0.5f));
    RunTo(0.25);
    Tween::Cancel(item);  // its tween has not started yet
    RunTo(2);
    EXPECT_EQ(item->transform()->localPosition().y, 0);
    // The parts after the removed tween still run: the callback comes once and the shadow returns
    // from -40 to 0.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FLOAT_EQ(shadow->transform()->localPosition().y, 0);
}

TEST_F(TweenSequenceTest, ASequenceEndsWithItsOwner) {
    GameObject* help = Make("Help");
    GameObject* hand = Make("Hand");
    // The owner is not the object that moves, so stopping the hand can only come from the owner's
    // end.
    TweenSequence seq = Tween::Sequence(help);
    seq.Append(Tween::MoveLocalX(hand, 10, 1)).AppendCallback([this] { Note("again"); });
    RunTo(0.5);
    engine::Destroy(help);
    RunTo(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Tween::IsTweening(hand));
    // The hand was cut off half way, and nothing carried it on to 10.
    EXPECT_LT(hand->transform()->localPosition().x, 10);
}

// A controller's callbacks capture `this`: bound to the controller, they go unheard once it is
// gone (the component alone or with its object), and run as usual while it stays.
TEST_F(TweenSequenceTest, CallbacksOwnedByAComponentGoWithIt) {
    enum class Form { Tween, Sequence, DelayedCall };
    enum class Gone { Stays, Component, Object };
    struct Case {
        const char* name;
        // How the callback is bound to the owner: through OwnedBy, as the owner of a sequence, or
        // as the owner of a delayed call.
        Form form;
        // What is destroyed at 0.4 s: nothing, the component alone, or the object that holds it.
        Gone gone;
        bool heard;
        // A lost owner only silences a plain tween, which still brings the hand to 10. A sequence
        // stops altogether: its first move has reached 5 at 0.25 s, and the second would start
        // only at 0.75, so 5 stays.
        float handAt;  // where the tween left the hand by 2 s
    } cases[] = {
        {"tween, owner stays", Form::Tween, Gone::Stays, true, 10},
        {"tween, component gone", Form::Tween, Gone::Component, false, 10},
        {"tween, owner's object gone", Form::Tween, Gone::Object, false, 10},
        {"sequence, owner stays", Form::Sequence, Gone::Stays, true, 10},
        {"sequence, component gone", Form::Sequence, Gone::Component, false, 5},
        {"delayed call, component gone", Form::DelayedCall, Gone::Component, false, 0},
        {"delayed call, owner stays", Form::DelayedCall, Gone::Stays, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case counts its times from 0, so the clock must start again along with the world;
        // the log belongs to the fixture and is emptied separately.
        engine::World::Reset();
        log.clear();
        GameObject* station = Make("SceneManager");
        // The canvas group does nothing here beyond being a component that can own callbacks and
        // be destroyed without its object.
        auto* owner = station->AddComponent<engine::CanvasGroup>();
        GameObject* hand = Make("Hand");
        int updates = 0;
        switch (c.form) {
            case Form::Tween:
                Tween::MoveLocalX(hand, 10, 1).OwnedBy(owner).OnUpdate([&] { ++updates; }).OnComplete([this] {
                    Note("done");
                });
                break;
            case Form::Sequence:
                Tween::Sequence(owner)
                    .Append(Tween::MoveLocalX(hand, 5, 0.25f))
                    .Append(Tween::MoveLocalX(hand, 10, 0.5f).SetDelay(0.5f))
                    .AppendCallback([this] { Note("done"); });
                break;
            case Form::DelayedCall:
                Tween::DelayedCall(owner, 1, [this] { Note("done"); });
                break;
        }
        RunTo(0.4);
        // Taken just before the owner goes, to tell the updates heard until then from those after.
        const int updatesBefore = updates;
        if (c.gone == Gone::Component) engine::Destroy(owner);
        if (c.gone == Gone::Object) engine::Destroy(station);
        RunTo(2);
        EXPECT_EQ(log.size(), c.heard ? 1u : 0u);
        EXPECT_NEAR(hand->transform()->localPosition().x, c.handAt, 1e-3f);
        if (c.form == Form::Tween) {
            EXPECT_GT(updatesBefore, 0);
            // From 0.4 to 1 s there are about 36 frames, so an owner that stays must hear more
            // than 30 further updates. With the owner gone, one more at most is let through.
            if (c.heard)
                EXPECT_GT(updates, updatesBefore + 30);
            else
                EXPECT_LE(updates, updatesBefore + 1);
        }
    }
}

TEST_F(TweenSequenceTest, MisuseIsAnErrorInTheLog) {
    GameObject* lid = Make("Lid");
    TweenSequence seq = Tween::Sequence(lid);
    TweenHandle running = Tween::MoveLocalX(lid, 5, 1);
    // The frame lets the tween begin by itself; from then on no sequence can take it.
    Frames(1);
    Log::ExpectError("which has already started");
    seq.Append(running);
    TweenHandle other = Tween::MoveLocalY(lid, 5, 1);
    // The sequence made here is a temporary, yet it keeps its claim on the tween after the handle
    // is gone, and so the Join below is refused.
    Tween::Sequence(lid).Append(other);
    Log::ExpectError("which is on another sequence");
    seq.Join(other);
    Log::ExpectError("has ended or never was");
    // An id that no sequence was given: the call logs an error and adds nothing.
    TweenSequence(12345).AppendInterval(1);
    // Cancelled and not yet swept away: nothing more goes on it.
    seq.Cancel();
    Log::ExpectError("was cancelled");
    seq.Append(Tween::ScaleX(lid, 2, 1));
    // One error for each misuse. None of the refused parts got onto the timeline, so its duration
    // is still 0.
    EXPECT_EQ(Log::ErrorCount(), 4);
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
}

}  // namespace
