// The dumpling making station on the simulated clock: three rounds of wrapper, filling, press
// and steamer, loud and muted; a wrapper offered to a press already in use; a dumpling that
// misses the steamer; the press before its filling; the stack running out; pausing mid-hold.
#include "game/stations/dumplings_rolls/dumpling_making_scene.h"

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

using engine::GameObject;
using engine::Vec3;
using game::DumplingMakingScene;
using game::Item;

struct DumplingMakingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Dumpling Making Scene", muted, 0.6); }

    DumplingMakingScene& Station() { return *h.Find("SceneManager")->GetComponent<DumplingMakingScene>(); }
    int Wrappers() { return Station().breads->childCount(); }
    Item& Spoon() { return *Station().spoon; }
    Item& Dumpling() { return *Station().dumplingInPress->GetComponent<Item>(); }
    engine::Button& PressButton() { return *Station().press->gameObject()->GetComponent<engine::Button>(); }
    std::string PressPicture() { return Station().pressImage->sprite.path(); }
    bool BlockerOn() { return Station().blocker->activeSelf(); }
    int InSteamer() {
        int n = 0;
        for (int i = 0; i < Station().steamer->childCount(); ++i)
            if (Station().steamer->GetChild(i)->gameObject()->activeSelf() &&
                Station().steamer->GetChild(i)->gameObject()->name().starts_with("Dumpling"))
                ++n;
        return n;
    }
    // Held onto the target until the station takes it, then let go; fails the test if it never does.
    double Put(const std::string& item, const std::string& target, const std::function<bool()>& taken) {
        const double at = CarryOnto(item, target, taken, true);
        EXPECT_GE(at, 0) << item << " was not taken by " << target;
        return at;
    }
    double PutBread() { return Put("Bread", "Press", [&] { return Station().breadInPress->activeSelf(); }); }
    double PutSpoon() { return Put("Spoon", "Press", [&] { return Station().minceInPress->activeSelf(); }); }
    double PutDumpling() {
        const int before = Station().dumplings();
        return Put("Dumpling", "Steamer", [&, before] { return Station().dumplings() > before; });
    }
    // A whole round, from a wrapper to the dumpling in the steamer.
    void MakeOne() {
        PutBread();
        PutSpoon();
        ASSERT_TRUE(Tap("Press"));
        h.Advance(DumplingMakingScene::kPressClosed + 2 * kStep);
        PutDumpling();
    }
};

// The three rounds, loud and with the sound off: what each step shows, frees and plays.
struct DumplingMakingRun : DumplingMakingTest, testing::WithParamInterface<bool> {};

TEST_P(DumplingMakingRun, ThreeDumplingsIntoTheSteamer) {
    const bool muted = GetParam();
    Open(muted);
    DumplingMakingScene& s = Station();
    auto heard = [&](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };
    auto hintRuns = [&](const Vec3& from, engine::Transform* to) {
        EXPECT_TRUE(Hint().isShowingHelp);
        ExpectNear(HintPoint("helpStartPos"), from + DumplingMakingScene::kHintFromOffset);
        const Vec3 end = to->position();
        ExpectNear(HintPoint("helpEndPos"), {end.x - 0.5f, end.y, end.z});
    };
    EXPECT_FALSE(Spoon().canDrag);
    EXPECT_FALSE(PressButton().enabled());
    EXPECT_FALSE(BlockerOn());

    for (int round = 1; round <= DumplingMakingScene::kDumplings; ++round) {
        SCOPED_TRACE(testing::Message() << "dumpling " << round);
        // The hint from the top of the stack to the press.
        engine::Transform* top = s.breads->GetChild(s.breads->childCount() - 1);
        hintRuns(top->position(), s.press.get());
        EXPECT_TRUE(s.helpOnRelease());

        // The wrapper goes in and is gone; the spoon is offered; the stack stays blocked.
        const int wrappers = Wrappers();
        PutBread();
        h.Frame();
        EXPECT_EQ(Wrappers(), wrappers - 1);
        EXPECT_TRUE(s.pressInUse());
        EXPECT_TRUE(BlockerOn());
        EXPECT_TRUE(Spoon().canDrag);
        EXPECT_TRUE(s.helpOnRelease());
        hintRuns(Spoon().transform()->position(), s.press.get());
        heard({{"pick", 1}, {"place", 1}, {"voice over", 1}});

        // The filling: the spoon home again and locked, the press now answers a tap.
        const Vec3 spoonHome = Spoon().transform()->position();
        PutSpoon();
        EXPECT_FALSE(Spoon().canDrag);
        ExpectNear(Spoon().transform()->position(), spoonHome);
        EXPECT_FALSE(s.helpOnRelease());
        EXPECT_TRUE(PressButton().enabled());
        EXPECT_TRUE(BlockerOn());
        heard({{"pick", 1}, {"mince", 1}, {"voice over", 1}});
        // It blinks where the press is, from half a second on.
        h.Advance(0.5 + 0.1 + 2 * kStep);
        EXPECT_TRUE(HintShown());
        ExpectNear(Hint().transform()->position(), s.press->position() + DumplingMakingScene::kHintFromOffset);

        // Closed for a second, then open with the dumpling in it.
        ASSERT_TRUE(Tap("Press"));
        EXPECT_FALSE(Hint().isShowingHelp);
        EXPECT_FALSE(s.breadInPress->activeSelf());
        EXPECT_FALSE(s.minceInPress->activeSelf());
        EXPECT_FALSE(PressButton().enabled());
        EXPECT_EQ(PressPicture(), s.pressClosedSprite.path());
        heard({{"press_close", 1}});
        h.Advance(DumplingMakingScene::kPressClosed - 2 * kStep);
        EXPECT_FALSE(s.dumplingInPress->activeSelf());
        h.Advance(3 * kStep);
        EXPECT_EQ(PressPicture(), s.pressOpenSprite.path());
        EXPECT_TRUE(Dumpling().canDrag);
        EXPECT_TRUE(s.helpOnRelease());
        hintRuns(s.dumplingInPress->transform()->position(), s.steamer.get());
        heard({{"press_open", 1}, {"voice over", 1}});

        // Into the steamer, in child order; the dumpling in the press is back at its place, hidden.
        const Vec3 dumplingHome = s.dumplingInPress->transform()->position();
        PutDumpling();
        EXPECT_EQ(s.dumplings(), round);
        EXPECT_EQ(InSteamer(), round);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.steamer->GetChild(i)->gameObject()->activeSelf(), i < round) << i;
        EXPECT_FALSE(s.dumplingInPress->activeSelf());
        ExpectNear(s.dumplingInPress->transform()->position(), dumplingHome);
        heard({{"pick", 1}, {"plop", 1}});
        EXPECT_EQ(BlockerOn(), round == DumplingMakingScene::kDumplings);
        EXPECT_EQ(s.pressInUse(), round == DumplingMakingScene::kDumplings);
    }

    // The next button a second after the third, to the boiling, with an interstitial asked for.
    h.Advance(DumplingMakingScene::kNextButtonDelay - 2 * kStep);
    EXPECT_FALSE(h.Find("Next Button")->activeInHierarchy());
    EXPECT_FALSE(game::Constants::showAdOnLoad);
    h.Advance(3 * kStep);
    EXPECT_TRUE(h.Find("Next Button")->activeInHierarchy());
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    auto played = Played();
    if (muted) {
        EXPECT_TRUE(played.empty());
    } else {
        EXPECT_EQ(played["applause"], 1);
        EXPECT_EQ(played["voice over"], 1);
    }
    EXPECT_EQ(Wrappers(), 0);
    ASSERT_TRUE(Tap("Next Button"));
    h.Advance(0.5);
    EXPECT_EQ(game::Constants::nextScene, "Dumpling Boiling Scene");
    EXPECT_EQ(engine::World::activeScene()->name(), "LoadingScene");
}

INSTANTIATE_TEST_SUITE_P(Sound, DumplingMakingRun, support::LoudAndMuted(), support::SoundName);

// Whatever lets the stack be reached while a dumpling is under way, a wrapper laid on the busy
// press is not taken: it goes back on the stack, and the three wrappers still make three dumplings.
TEST_F(DumplingMakingTest, ABusyPressTakesNoSecondWrapper) {
    enum class Reach { SpoonAway, FillingIn, DumplingAway };
    const std::pair<Reach, const char*> cases[] = {
        {Reach::SpoonAway, "spoon let go away"},
        {Reach::FillingIn, "filling in, press not tapped"},
        {Reach::DumplingAway, "dumpling let go away"},
    };
    for (const auto& [reach, stage] : cases) {
        SCOPED_TRACE(stage);
        Open();
        DumplingMakingScene& s = Station();
        PutBread();
        if (reach != Reach::SpoonAway) PutSpoon();
        if (reach == Reach::DumplingAway) {
            ASSERT_TRUE(Tap("Press"));
            h.Advance(DumplingMakingScene::kPressClosed + 2 * kStep);
        }
        if (reach == Reach::SpoonAway) DropAway("Spoon");
        if (reach == Reach::DumplingAway) DropAway("Dumpling");
        h.Advance(0.2);
        // The stack free again, a wrapper is carried onto the press and let go there.
        if (BlockerOn()) Station().blocker->SetActive(false);
        const int wrappers = Wrappers();
        PressOn("Bread");
        ASSERT_NE(s.selected(), nullptr);
        ASSERT_EQ(s.selected()->gameObject()->name(), "Bread");
        engine::Ref<Item> second(s.selected());
        CarryOnto("Bread", "Press", [] { return false; }, false, 0.2);
        EXPECT_TRUE(s.pressInUse());
        h.driver().Release();
        h.Frame();
        EXPECT_EQ(Wrappers(), wrappers);
        ASSERT_TRUE(second) << "the second wrapper was lost";
        EXPECT_EQ(second->transform()->parent(), s.breads.get());
        EXPECT_TRUE(s.breadInPress->activeSelf() || s.dumplingInPress->activeSelf() || s.minceInPress->activeSelf());

        // The round goes on from where it was, and two more follow.
        if (Spoon().canDrag) PutSpoon();
        if (PressButton().enabled()) {
            ASSERT_TRUE(Tap("Press"));
            h.Advance(DumplingMakingScene::kPressClosed + 2 * kStep);
        }
        PutDumpling();
        MakeOne();
        MakeOne();
        EXPECT_EQ(s.dumplings(), 3);
        EXPECT_EQ(InSteamer(), 3);
        EXPECT_EQ(Wrappers(), 0);
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    }
}

// A dumpling let go away from the steamer goes back into the press, with the drop sound, and
// the hint to the steamer shows again a second later.
TEST_F(DumplingMakingTest, ADumplingThatMissesTheSteamerGoesBack) {
    Open();
    DumplingMakingScene& s = Station();
    PutBread();
    PutSpoon();
    ASSERT_TRUE(Tap("Press"));
    h.Advance(DumplingMakingScene::kPressClosed + 0.6);
    const Vec3 home = s.dumplingInPress->transform()->position();
    Played();
    DropAway("Dumpling");
    h.Frame();
    ExpectNear(s.dumplingInPress->transform()->position(), home);
    EXPECT_TRUE(Dumpling().canDrag);
    EXPECT_EQ(s.dumplings(), 0);
    EXPECT_EQ(InSteamer(), 0);
    EXPECT_FALSE(BlockerOn());
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.2);
    EXPECT_TRUE(HintShown());
    const Vec3 steamer = s.steamer->position();
    ExpectNear(HintPoint("helpEndPos"), {steamer.x - 0.5f, steamer.y, steamer.z});
    PutDumpling();
    EXPECT_EQ(InSteamer(), 1);
}

// The press answers no tap until its filling is in, nor while it is shut.
TEST_F(DumplingMakingTest, ThePressOnlyClosesOverTheFilling) {
    Open();
    DumplingMakingScene& s = Station();
    ASSERT_TRUE(Tap("Press"));
    PutBread();
    Played();
    ASSERT_TRUE(Tap("Press"));
    EXPECT_EQ(PressPicture(), s.pressOpenSprite.path());
    EXPECT_TRUE(s.breadInPress->activeSelf());
    EXPECT_TRUE(Played().empty());
    PutSpoon();
    Played();
    ASSERT_TRUE(Tap("Press"));
    h.Advance(0.5);
    ASSERT_TRUE(Tap("Press"));
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"press_close", 1}}));
    h.Advance(0.5 + 2 * kStep);
    EXPECT_EQ(PressPicture(), s.pressOpenSprite.path());
    EXPECT_TRUE(s.dumplingInPress->activeSelf());
}

// A scene with too few wrappers says so when the next one is wanted, and does not fall over.
TEST_F(DumplingMakingTest, AnEmptyStackIsNamed) {
    Open();
    DumplingMakingScene& s = Station();
    PutBread();
    for (int i = 0; i < s.breads->childCount(); ++i) engine::Destroy(s.breads->GetChild(i)->gameObject());
    h.Frame();
    ASSERT_EQ(s.breads->childCount(), 0);
    engine::Log::ExpectError("the stack of wrappers \"Canvas/Breads\" is empty");
    PutSpoon();
    ASSERT_TRUE(Tap("Press"));
    h.Advance(DumplingMakingScene::kPressClosed + 2 * kStep);
    PutDumpling();
    EXPECT_EQ(s.dumplings(), 1);
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    EXPECT_GE(engine::Log::ErrorCount(), 1);
    EXPECT_FALSE(s.pressInUse());
    EXPECT_FALSE(Hint().isShowingHelp);
}

// Pausing while a prop is held puts it back where it lies; a locked one stays where it is.
TEST_F(DumplingMakingTest, PausingPutsAHeldPropBack) {
    Open();
    DumplingMakingScene& s = Station();
    PutBread();
    const Vec3 home = Spoon().transform()->position();
    HoldAway("Spoon");
    EXPECT_GT((Spoon().transform()->position() - home).Length(), 1.0f);
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    ExpectNear(Spoon().transform()->position(), home);
    h.driver().Release();
    EXPECT_EQ(s.selected(), &Spoon());
    EXPECT_TRUE(Spoon().canDrag);
}

}  // namespace
