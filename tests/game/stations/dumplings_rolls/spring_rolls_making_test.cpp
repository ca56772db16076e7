// The spring rolls making station on the simulated clock: three rounds of paper, filling,
// roll-up and serving plate, loud and muted; a paper laid on a mat already in use; a roll that
// misses the plate; the mat before its filling; pausing once the held paper is gone.
#include "game/stations/dumplings_rolls/spring_rolls_making_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::Vec3;
using game::Item;
using game::SpringRollsMakingScene;

struct SpringRollsMakingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Spring Rolls Making Scene", muted, 0.6); }

    SpringRollsMakingScene& Station() {
        return *h.Find("SceneManager")->GetComponent<SpringRollsMakingScene>();
    }
    int Papers() { return Station().papers->childCount(); }
    Item& Spoon() { return *Station().spoon; }
    Item& Roll() { return *Station().rollInPlate->GetComponent<Item>(); }
    engine::Button& MatButton() { return *Station().plate->gameObject()->GetComponent<engine::Button>(); }
    std::string PaperPicture() { return Station().paperInPlate->sprite.path(); }
    bool BlockerOn() { return Station().blocker->activeSelf(); }
    double Put(const std::string& item, const std::string& target, const std::function<bool()>& taken) {
        const double at = CarryOnto(item, target, taken, true);
        EXPECT_GE(at, 0) << item << " was not taken by " << target;
        return at;
    }
    void PutPaper() { Put("Paper", "Plate", [&] { return Station().paperInPlate->gameObject()->activeSelf(); }); }
    void PutSpoon() { Put("Spoon", "Plate", [&] { return Station().minceInPlate->activeSelf(); }); }
    void RollUp() {
        ASSERT_TRUE(Tap("Plate"));
        h.Advance(Station().rollUpTime() + 2 * kStep);
    }
    void PutRoll() {
        const int before = Station().rolls();
        Put("Canvas/Plate/Roll", "Rolls Plate", [&, before] { return Station().rolls() > before; });
    }
    void MakeOne() {
        PutPaper();
        PutSpoon();
        RollUp();
        PutRoll();
    }
};

struct SpringRollsMakingRun : SpringRollsMakingTest, testing::WithParamInterface<bool> {};

TEST_P(SpringRollsMakingRun, ThreeRollsOntoTheServingPlate) {
    const bool muted = GetParam();
    Open(muted);
    SpringRollsMakingScene& s = Station();
    auto heard = [&](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };
    auto hintRuns = [&](const Vec3& from, engine::Transform* to) {
        EXPECT_TRUE(Hint().isShowingHelp);
        ExpectNear(HintPoint("helpStartPos"), from + SpringRollsMakingScene::kHintFromOffset);
        const Vec3 end = to->position();
        ExpectNear(HintPoint("helpEndPos"), {end.x - 0.5f, end.y, end.z});
    };
    ASSERT_EQ(s.rollAnimSprites.size(), 4u);
    EXPECT_FLOAT_EQ(s.rollUpTime(), 1.0f);

    for (int round = 1; round <= SpringRollsMakingScene::kRolls; ++round) {
        SCOPED_TRACE(testing::Message() << "roll " << round);
        engine::Transform* top = s.papers->GetChild(s.papers->childCount() - 1);
        hintRuns(top->position(), s.plate.get());

        const int papers = Papers();
        PutPaper();
        h.Frame();
        EXPECT_EQ(Papers(), papers - 1);
        EXPECT_TRUE(s.boardInUse());
        EXPECT_TRUE(BlockerOn());
        EXPECT_EQ(PaperPicture(), s.paperSprite.path());
        hintRuns(Spoon().transform()->position(), s.plate.get());
        heard({{"pick", 1}, {"place", 1}, {"voice over", 1}});

        PutSpoon();
        EXPECT_FALSE(Spoon().canDrag);
        EXPECT_TRUE(MatButton().enabled());
        heard({{"pick", 1}, {"mince", 1}, {"voice over", 1}});

        // The tap rolls the paper up, a picture every quarter second, then offers the roll.
        ASSERT_TRUE(Tap("Plate"));
        EXPECT_FALSE(s.minceInPlate->activeSelf());
        EXPECT_FALSE(MatButton().enabled());
        EXPECT_FALSE(Hint().isShowingHelp);
        const double tapped = h.now();
        for (int frame = 0; frame < 4; ++frame) {
            AdvanceTo(tapped + 0.25 * frame + 0.1);
            EXPECT_EQ(PaperPicture(), s.rollAnimSprites[frame].path()) << "at " << 0.25 * frame + 0.1;
            EXPECT_FALSE(s.rollInPlate->activeSelf());
        }
        AdvanceTo(tapped + 1 + 2 * kStep);
        EXPECT_FALSE(s.paperInPlate->gameObject()->activeSelf());
        EXPECT_TRUE(s.rollInPlate->activeSelf());
        EXPECT_TRUE(Roll().canDrag);
        hintRuns(s.rollInPlate->transform()->position(), s.rollsPlate.get());
        heard({{"voice over", 1}});

        // On the serving plate in child order; the paper is flat again for the next one.
        const Vec3 rollHome = s.rollInPlate->transform()->position();
        PutRoll();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.rollsPlate->GetChild(i)->gameObject()->activeSelf(), i < round) << i;
        EXPECT_FALSE(s.rollInPlate->activeSelf());
        ExpectNear(s.rollInPlate->transform()->position(), rollHome);
        EXPECT_EQ(PaperPicture(), s.paperSprite.path());
        heard({{"pick", 1}, {"plop", 1}});
    }

    h.Advance(SpringRollsMakingScene::kNextButtonDelay - 2 * kStep);
    EXPECT_FALSE(h.Find("Next Button")->activeInHierarchy());
    h.Advance(3 * kStep);
    EXPECT_TRUE(h.Find("Next Button")->activeInHierarchy());
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    ASSERT_TRUE(Tap("Next Button"));
    h.Advance(0.5);
    EXPECT_EQ(game::Constants::nextScene, "Spring Rolls Frying Scene");
}

INSTANTIATE_TEST_SUITE_P(Sound, SpringRollsMakingRun, support::LoudAndMuted(), support::SoundName);

// Whatever frees the stack while a roll is under way, a paper laid on the busy mat is not taken:
// it goes back on the stack, and three papers still make three rolls.
TEST_F(SpringRollsMakingTest, ABusyMatTakesNoSecondPaper) {
    enum class Reach { SpoonAway, RollingUp, RollAway };
    const std::pair<Reach, const char*> cases[] = {
        {Reach::SpoonAway, "spoon let go away"},
        {Reach::RollingUp, "while the paper rolls up"},
        {Reach::RollAway, "roll let go away"},
    };
    for (const auto& [reach, stage] : cases) {
        SCOPED_TRACE(stage);
        Open();
        SpringRollsMakingScene& s = Station();
        PutPaper();
        if (reach == Reach::SpoonAway) DropAway("Spoon");
        if (reach != Reach::SpoonAway) {
            PutSpoon();
            ASSERT_TRUE(Tap("Plate"));
        }
        if (reach == Reach::RollAway) {
            h.Advance(s.rollUpTime() + 2 * kStep);
            DropAway("Canvas/Plate/Roll");
        }
        h.Advance(0.2);
        if (BlockerOn()) s.blocker->SetActive(false);
        const int papers = Papers();
        PressOn("Paper");
        ASSERT_NE(s.selected(), nullptr);
        engine::Ref<Item> second(s.selected());
        CarryOnto("Paper", "Plate", [] { return false; }, false, 0.2);
        h.driver().Release();
        h.Frame();
        EXPECT_EQ(Papers(), papers);
        ASSERT_TRUE(second) << "the second paper was lost";
        EXPECT_EQ(second->transform()->parent(), s.papers.get());

        if (Spoon().canDrag) PutSpoon();
        if (MatButton().enabled()) ASSERT_TRUE(Tap("Plate"));
        h.Advance(s.rollUpTime() + 2 * kStep);
        PutRoll();
        MakeOne();
        MakeOne();
        EXPECT_EQ(s.rolls(), 3);
        EXPECT_EQ(Papers(), 0);
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    }
}

// A roll let go away from the serving plate goes back onto the mat, with the drop sound, and
// the hint to the plate shows again a second later.
TEST_F(SpringRollsMakingTest, ARollThatMissesThePlateGoesBack) {
    Open();
    SpringRollsMakingScene& s = Station();
    PutPaper();
    PutSpoon();
    RollUp();
    const Vec3 home = s.rollInPlate->transform()->position();
    h.Advance(0.6);
    Played();
    DropAway("Canvas/Plate/Roll");
    h.Frame();
    ExpectNear(s.rollInPlate->transform()->position(), home);
    EXPECT_TRUE(Roll().canDrag);
    EXPECT_EQ(s.rolls(), 0);
    EXPECT_FALSE(BlockerOn());
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.2);
    EXPECT_TRUE(HintShown());
    const Vec3 plate = s.rollsPlate->position();
    ExpectNear(HintPoint("helpEndPos"), {plate.x - 0.5f, plate.y, plate.z});
}

// The mat answers no tap until the filling is on, nor while the paper rolls up.
TEST_F(SpringRollsMakingTest, TheMatOnlyRollsOverTheFilling) {
    Open();
    SpringRollsMakingScene& s = Station();
    ASSERT_TRUE(Tap("Plate"));
    PutPaper();
    ASSERT_TRUE(Tap("Plate"));
    EXPECT_EQ(PaperPicture(), s.paperSprite.path());
    EXPECT_TRUE(s.paperInPlate->gameObject()->activeSelf());
    PutSpoon();
    ASSERT_TRUE(Tap("Plate"));
    h.Advance(0.5);
    ASSERT_TRUE(Tap("Plate"));
    h.Advance(0.5 + 2 * kStep);
    EXPECT_TRUE(s.rollInPlate->activeSelf());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// Pausing after the held paper went onto the mat (and is gone) does nothing; pausing while the
// spoon is held puts it back; a stack that ran out is named, not fallen over.
TEST_F(SpringRollsMakingTest, PausingAndAStackThatRunsOut) {
    Open();
    SpringRollsMakingScene& s = Station();
    PutPaper();
    h.Frame();
    ASSERT_EQ(s.selected(), nullptr);  // the paper is destroyed: nothing is held
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    EXPECT_TRUE(s.paperInPlate->gameObject()->activeSelf());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);

    const Vec3 home = Spoon().transform()->position();
    HoldAway("Spoon");
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    ExpectNear(Spoon().transform()->position(), home);
    h.driver().Release();

    for (int i = 0; i < s.papers->childCount(); ++i) engine::Destroy(s.papers->GetChild(i)->gameObject());
    h.Frame();
    engine::Log::ExpectError("the stack of wrappers \"Canvas/Papers\" is empty");
    PutSpoon();
    RollUp();
    PutRoll();
    EXPECT_EQ(s.rolls(), 1);
    EXPECT_FALSE(s.boardInUse());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    EXPECT_GE(engine::Log::ErrorCount(), 1);
}

}  // namespace
