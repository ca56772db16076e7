/*
 * Tests a component that drives a list of tweens as one, first with tweens built in code and then
 * with a scene loaded from disk. In the first group, tweens add their names to a shared list as
 * they complete, which shows the order in which the sequence reached them. The second group checks
 * that fields, references and event calls arrive from the file, then follows them as they run, one
 * tween's completion setting off the next. Time moves only when Play steps the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/components/tween_alpha.h"
#include "game/components/tween_color.h"
#include "game/components/tween_sequence.h"
#include "game/components/tween_transforms.h"
#include "game/components/tween_value.h"

namespace {

using engine::GameObject;
using engine::World;
using game::TweenBase;
using game::TweenSequence;
using game::TweenValue;

constexpr double kStep = 1.0 / 64;

// Plays the nearest whole number of steps: 0.28 s is 17.92 steps, so 18 are run, or 0.28125 s.
// Passing kStep itself plays a single step.
void Play(double seconds) {
    for (long i = 0, n = std::lround(seconds / kStep); i < n; ++i) World::Step(kStep);
}

// What the tweens of the test scene tell.
class TweenEar : public engine::Script {
    ENGINE_COMPONENT(TweenEar)

public:
    int rings = 0;
    std::vector<std::string> heard;
    void Ring() { ++rings; }
    void Hear(std::string what) { heard.push_back(std::move(what)); }
};
// Names the methods so that events stored in the scene file can call them. A method renamed here
// must be renamed in the scene as well.
void TweenEar::Describe(engine::TypeInfo<TweenEar>& t) {
    t.Base<engine::Script>();
    t.Method("Ring", &TweenEar::Ring);
    t.Method("Hear", &TweenEar::Hear);
}
ENGINE_REGISTER(TweenEar)

class TweenSequenceTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // One test calls SetUp a second time, so what the first call gathered has to go along with
        // the old world.
        stars.clear();
        order.clear();
        auto* go = GameObject::Create("Stars");
        sequence = go->AddComponent<TweenSequence>();
        for (const char* name : {"Star 1", "Star 2", "Star 3"}) {
            auto* t = GameObject::Create(name, go->transform())->AddComponent<TweenValue>();
            t->duration = 1;
            // Keeps finished tweens on their objects, so that the pointers in stars can still be
            // read after a run.
            t->removeOnComplete = false;
            t->TweenCompleted.AddListener([this, name] { order.push_back(name); });
            stars.push_back(t);
        }
        // Not in the order they were made, so that list order shows.
        sequence->tweenSequence = {stars[2], stars[0], stars[1]};
    }
    void TearDown() override { World::Reset(); }

    TweenSequence* sequence = nullptr;
    std::vector<TweenValue*> stars;
    std::vector<std::string> order;
};

TEST_F(TweenSequenceTest, DrivesEveryTweenInListOrder) {
    sequence->BeginSequence();
    for (TweenValue* t : stars) EXPECT_TRUE(t->isPlaying) << t->name();
    Play(0.5);
    // Only half of each one-second run has passed, so the completions come from the stop itself
    // and follow the list: third, first, second.
    sequence->StopSequence();
    EXPECT_EQ(order, (std::vector<std::string>{"Star 3", "Star 1", "Star 2"}));
    for (TweenValue* t : stars) EXPECT_TRUE(t->isDone) << t->name();

    sequence->ResetSequence();
    for (TweenValue* t : stars) {
        EXPECT_FALSE(t->isDone) << t->name();
        EXPECT_FLOAT_EQ(t->percentComplete, 0) << t->name();
    }
}

TEST_F(TweenSequenceTest, ResetAndPlayRewindsAndUnpausesWhatWasPlaying) {
    sequence->BeginSequence();
    Play(0.5);
    for (TweenValue* t : stars) t->Pause();
    sequence->ResetAndPlaySequence();
    for (TweenValue* t : stars) {
        EXPECT_FALSE(t->paused) << t->name();
        EXPECT_FLOAT_EQ(t->timer, 0) << t->name();
    }
    // The full second is needed because the timers went back to 0 from 0.5.
    Play(1);
    EXPECT_EQ(order.size(), 3u);

    // Only resumed, a stopped tween stays stopped.
    order.clear();
    sequence->ResumeSequence();
    Play(1);
    EXPECT_TRUE(order.empty());
}

TEST_F(TweenSequenceTest, LeavesOutTweensThatRemovedThemselves) {
    stars[0]->removeOnComplete = true;
    // Taken before the run, because the tween will be gone afterwards and stars[0] must not be
    // used again.
    GameObject* first = stars[0]->gameObject();
    sequence->BeginSequence();
    Play(1);
    ASSERT_EQ(first->GetComponent<TweenValue>(), nullptr);
    order.clear();
    // The test does not take the removed tween out of tweenSequence, so the sequence has to pass
    // over it. Stopping at once then completes the other two in list order.
    sequence->BeginSequence();
    sequence->StopSequence();
    EXPECT_EQ(order, (std::vector<std::string>{"Star 3", "Star 2"}));
}

TEST_F(TweenSequenceTest, BeginsOnStartOnlyWhenAsked) {
    Play(kStep);
    for (TweenValue* t : stars) EXPECT_FALSE(t->isPlaying) << t->name();

    // The first sequence has already started without the flag, so a fresh one is built and the
    // flag set before its first step.
    SetUp();
    sequence->testSequenceOnStart = true;
    Play(kStep);
    for (TweenValue* t : stars) EXPECT_TRUE(t->isPlaying) << t->name();
}

// Loads the scene for each test and keeps pointers into it, which are good until the world is
// reset. A failed assertion in SetUp keeps the test body from running, so the bodies use the three
// pointers unchecked.
class TweenSceneFileTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        engine::SceneManager::Configure(PLATTERLY_ASSETS_DIR, {PLATTERLY_TEST_DIR "/scenes"});
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Tween Components"));
        ear = GameObject::Find("Bell")->GetComponent<TweenEar>();
        curtain = GameObject::Find("Canvas/Curtain");
        button = GameObject::Find("Canvas/Next Button");
        ASSERT_TRUE(ear && curtain && button);
    }
    void TearDown() override { World::Reset(); }

    TweenEar* ear = nullptr;
    GameObject* curtain = nullptr;
    GameObject* button = nullptr;
};

TEST_F(TweenSceneFileTest, FieldsComeFromTheFile) {
    auto* fade = curtain->GetComponent<game::TweenAlpha>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->MyTweenName, "Curtain Fade");
    EXPECT_TRUE(fade->playOnStart);
    EXPECT_FLOAT_EQ(fade->delay, 0.25f);
    EXPECT_EQ(fade->myCurve.size(), 2u);
    EXPECT_EQ(fade->canvasAlpha.get(), curtain->GetComponent<engine::CanvasGroup>());
    EXPECT_EQ(fade->TweenCompleted.persistentCalls().size(), 3u);

    auto* pop = button->GetComponent<game::TweenTransforms>();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->TweenTransformProperty, game::TweenTransforms::TransformTypes::Scale);
    EXPECT_EQ(pop->endVector, (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(pop->removeOnComplete);

    auto* tint = GameObject::Find("Canvas/Stars/Star 1")->GetComponent<game::TweenColor>();
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->myTweenType, TweenBase::playStyles::PingPong);
    EXPECT_EQ(tint->endColor, (engine::Color{1, 0.8f, 0, 1}));

    auto* twinkle = GameObject::Find("Canvas/Stars")->GetComponent<TweenSequence>();
    ASSERT_TRUE(twinkle);
    ASSERT_EQ(twinkle->tweenSequence.size(), 2u);
    // Compared by address: the entry must be the very component that sits on Star 1.
    EXPECT_EQ(twinkle->tweenSequence[1].get(), tint);
}

TEST_F(TweenSceneFileTest, TheCurtainFadesThenHandsOverToTheButton) {
    auto* group = curtain->GetComponent<engine::CanvasGroup>();
    auto* image = curtain->GetComponent<engine::Image>();
    Play(0.5);
    // After the 0.25 s delay, 0.25 s of fading has reached the middle, so the fade ends at 0.75 s.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    EXPECT_EQ(image->color.a, 1) << "the group does the fading";
    EXPECT_EQ(ear->rings, 0);
    EXPECT_EQ(button->transform()->localScale().x, 0) << "hidden until its turn";

    Play(0.25);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"faded"}));
    EXPECT_EQ(ear->rings, 1) << "the fade's completion began the button's pop";
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_EQ(curtain->GetComponent<game::TweenAlpha>(), nullptr) << "removed after its run";

    Play(0.28);
    // The end value is 1, so a scale above 1.1 after 18 steps means the curve itself rises past 1
    // before it settles.
    EXPECT_GT(button->transform()->localScale().x, 1.1f) << "the pop overshoots";
    Play(0.25);
    // Exact equality: once the pop is over, nothing of the overshoot may remain.
    EXPECT_EQ(button->transform()->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"faded", "popped"}));
    EXPECT_EQ(ear->rings, 1);
}

TEST_F(TweenSceneFileTest, TheSequenceSetsTheStarsTwinklingWhenTheSceneStarts) {
    auto* star1 = GameObject::Find("Canvas/Stars/Star 1");
    auto* star2 = GameObject::Find("Canvas/Stars/Star 2");
    Play(0.5);
    EXPECT_NEAR(star1->GetComponent<engine::Image>()->color.b, 0.5f, 1e-4);
    // The short way from 345 to 15 passes through 0 half way.
    EXPECT_NEAR(engine::WrapAngle(star2->transform()->localEulerAngles().z + 180), 180, 1e-2);
    Play(0.5);
    // The colour tween is PingPong, so reaching an end does not stop it.
    EXPECT_TRUE(star1->GetComponent<game::TweenColor>()->isPlaying);
    EXPECT_TRUE(star2->GetComponent<game::TweenTransforms>()->isPlaying);
}

}  // namespace
