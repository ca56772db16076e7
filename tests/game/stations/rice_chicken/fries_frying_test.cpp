// The fries at the deep fryer on the simulated clock, loud and muted: the hum from the start, the
// fries into the oil with the bar, the spatula's scoop and the serve with the fryer going off and
// the next button; then the spatula's home in the fryer, its touches that change nothing, the
// plate touched before the scoop, and the frying that goes on until the serve.
#include "game/stations/rice_chicken/fries_fry_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/components/wiggle.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/stations/common/stove_burner.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::FriesFryScene;
using game::Item;

constexpr const char* kFryer = "Deep Fryer Machine";
constexpr const char* kRawFries = "Canvas/Fries";  // the spatula's load is called "Fries" too

struct FriesFryingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Fries Frying Scene", muted, 0.6); }

    FriesFryScene& Station() { return *h.Find("SceneManager")->GetComponent<FriesFryScene>(); }
    Item& RawFries() { return *Station().fries->GetComponent<Item>(); }
    Item& Spatula() { return *Station().spatula; }
    Transform* Clump(int i) { return Station().friesInMachine->transform()->GetChild(i); }
    float Golden(int i) { return Clump(i)->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color.a; }
    bool Wiggling(int i) { return Clump(i)->GetChild(0)->gameObject()->GetComponent<game::Wiggle>()->canWiggle; }
    GameObject* Load() { return Spatula().transform()->GetChild(FriesFryScene::kSpatulaLoad)->gameObject(); }
    // The Sfx's own source: the hum, then the frying.
    engine::AudioSource* Loop() { return Station().sfx->source(); }
    bool NextShown() { return h.Find("Next Button")->activeSelf(); }
    bool LampLit() { return h.Find("Fryer Lamp")->GetComponent<game::StoveBurner>()->lit(); }

    // The raw fries carried onto the fryer and let go; the time they went in.
    double FriesIn() {
        const double at = CarryOnto(kRawFries, kFryer, [&] { return Station().friesInMachine->activeSelf(); }, true);
        EXPECT_GE(at, 0) << "the fryer did not take the fries";
        return at;
    }
    void Fry() {
        FriesIn();
        h.Advance(FriesFryScene::kDoneFryingDelay + 2 * kStep);
        ASSERT_TRUE(Station().fried());
    }

    // The spatula held, by where the finger holds it; its blade aimed with Blade.
    void Grab() {
        StationTest::Grab("Spatula");
        h.Frame();
    }
    Vec3 Blade(Vec3 world) {
        const Vec3 handle = Spatula().transform()->position();
        const Vec3 blade = Spatula().transform()->TransformPoint({0, -60, 0});
        return world + (handle - blade);
    }
    bool BladeTo(const Vec3& world, const std::function<bool()>& done = [] { return false; }) {
        return FingerTo(Blade(world), done);
    }
    // The held spatula's own position (where the finger holds it) to a world point.
    bool FingerTo(const Vec3& world, const std::function<bool()>& done = [] { return false; }) {
        MoveTo(world, done);
        h.Frame();
        return done();
    }
    // Somewhere on the counter that the blade touches nothing.
    Vec3 Away() { return Station().friesPlate->position() + Vec3{0, 3, 0}; }
    bool Scoop() { return BladeTo(Clump(1)->position(), [&] { return Station().scooped(); }); }
    bool Serve() { return BladeTo(Station().friesPlate->position(), [&] { return Station().friedFries->activeSelf(); }); }
};

struct FriesFryingRun : FriesFryingTest, testing::WithParamInterface<bool> {};

TEST_P(FriesFryingRun, FriedScoopedServedAndTheNextButtonComes) {
    const bool muted = GetParam();
    Open(muted);
    FriesFryScene& s = Station();
    // On from the start: the lamp lit, the hum looping, the fries offered, the spatula waiting.
    EXPECT_TRUE(LampLit());
    EXPECT_EQ(Loop()->clip.name(), muted ? "" : "fryer_hum_loop");
    EXPECT_EQ(Loop()->isPlaying(), !muted);
    EXPECT_TRUE(RawFries().canDrag);
    EXPECT_FALSE(Spatula().canDrag);
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectNear(HintPoint("helpStartPos"), s.fries->transform()->position() + FriesFryScene::kPropHintFrom);
    ExpectNear(HintPoint("helpEndPos"), s.machine->transform()->position() + FriesFryScene::kFriesHintTo);

    const double in = FriesIn();
    EXPECT_FALSE(s.fries->activeSelf());
    EXPECT_FALSE(RawFries().canDrag);
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_TRUE(Spatula().canDrag);
    support::Timeline t(h, in);
    t.Expect("bar running", [&] { return s.progressBar->activeSelf(); }, 0);
    t.Expect("wiggling", [&] { return Wiggling(0) && Wiggling(2); }, 0);
    t.Expect("hint to the fryer", [&] { return HintShown(); }, 1.5);
    t.Expect("golden", [&] { return Golden(0) > 0.999f && Golden(2) > 0.999f; }, 15);
    t.Expect("bar full", [&] {
        return s.progressBarFillerItem->transform()->localPosition().x > FriesFryScene::kFillerItemEnd - kTol;
    }, 15);
    t.Expect("done", [&] { return s.fried() && !s.progressBar->activeSelf(); }, 15.5);
    t.RunUntil(16);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({{"deep_frying_loop", 0}}, muted, 3 * kStep, true);
    ExpectNear(HintPoint("helpStartPos"), Spatula().transform()->position() + FriesFryScene::kPropHintFrom);
    EXPECT_EQ(Loop()->clip.name(), muted ? "" : "deep_frying_loop");
    // Each bubble came after 0.4 to 1.3 s.
    for (int i = 0; i < s.oilBubbles->childCount(); ++i) EXPECT_TRUE(s.oilBubbles->GetChild(i)->gameObject()->activeSelf()) << i;

    Grab();
    ASSERT_TRUE(Scoop());
    EXPECT_EQ(Spatula().transform()->parent(), s.machine->transform());
    EXPECT_TRUE(Load()->activeSelf());
    EXPECT_FALSE(s.friesInMachine->activeSelf());
    EXPECT_TRUE(s.helpOnRelease());
    Played();
    ASSERT_TRUE(Serve());
    const double served = h.now();
    EXPECT_FALSE(Spatula().gameObject()->activeSelf());
    EXPECT_FALSE(Spatula().canDrag);
    EXPECT_FALSE(Load()->activeSelf());
    EXPECT_FALSE(HintShown());
    h.driver().Release();
    support::Timeline off(h, served);
    off.Expect("bubbles faded", [&] {
        return s.oilBubbles->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color.a < 1e-3f;
    }, 2);
    off.Expect("next button", [&] { return NextShown(); }, 1.2);
    off.RunUntil(2.5);
    off.CheckEvents(2 * kStep, 2 * kStep);
    // The fry's fade-out and the applause with the next button.
    off.CheckSounds({{"switch", 0}, {"deep_frying_loop", 0}, {"applause", 1.2}}, muted, 3 * kStep);
    EXPECT_FALSE(Wiggling(1));
    EXPECT_FALSE(Loop()->loop && Loop()->isPlaying());
    EXPECT_FALSE(LampLit());
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    EXPECT_EQ(s.settingsButton->storedNextScene(), "FriesDressingScene");
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sound, FriesFryingRun, support::LoudAndMuted(), support::SoundName);

// Before the frying is done the spatula scoops nothing; in the fryer it only quiets the hints:
// let go, no hint comes back, and the fries are still there to scoop once done.
TEST_F(FriesFryingTest, TheSpatulaBeforeTheFriesAreDone) {
    Open();
    FriesFryScene& s = Station();
    FriesIn();
    h.Advance(2);
    Grab();
    EXPECT_FALSE(Scoop());
    EXPECT_NE(Spatula().transform()->parent(), s.machine->transform());
    EXPECT_TRUE(s.friesInMachine->activeSelf());
    EXPECT_FALSE(Load()->activeSelf());
    h.driver().Release();
    h.Advance(3);
    EXPECT_FALSE(HintShown());
    h.Advance(FriesFryScene::kDoneFryingDelay);
    ASSERT_TRUE(s.fried());
    Grab();
    EXPECT_TRUE(Scoop());
}

// Once it has scooped, the spatula lives in the fryer: let go anywhere (or paused while carried)
// it goes back there, upright, its load on it, and the hint points from it to the plate; a pick
// blinks at the plate. Picking it up there does not count as touching the fryer again.
TEST_F(FriesFryingTest, TheScoopedSpatulaGoesBackIntoTheFryer) {
    Open();
    FriesFryScene& s = Station();
    Fry();
    Grab();
    ASSERT_TRUE(Scoop());
    const std::function<void()> letGo[] = {
        [&] { h.driver().Release(); },
        [&] { h.driver().Pause(); h.driver().Resume(); h.driver().Release(); },
    };
    for (const auto& release : letGo) {
        BladeTo(Away());
        release();
        h.Frame();
        Transform* t = Spatula().transform();
        EXPECT_EQ(t->parent(), s.machine->transform());
        EXPECT_EQ(t->GetSiblingIndex(), FriesFryScene::kSpatulaHomeSibling);
        EXPECT_NEAR(t->anchoredPosition().x, FriesFryScene::kSpatulaHome.x, kTol);
        EXPECT_NEAR(t->anchoredPosition().y, FriesFryScene::kSpatulaHome.y, kTol);
        EXPECT_NEAR(t->localEulerAngles().z, 0, kTol);
        EXPECT_TRUE(Load()->activeSelf());
        EXPECT_TRUE(s.helpOnRelease());
        ExpectNear(HintPoint("helpStartPos"), t->position() + FriesFryScene::kPropHintFrom);
        ExpectNear(HintPoint("helpEndPos"), s.friedFries->transform()->position() + FriesFryScene::kPropHintFrom);
        h.Advance(0.6);
        EXPECT_TRUE(HintShown());

        Grab();
        EXPECT_TRUE(Hint().IsInvoking("ShowBlinkHelp"));
        ExpectNear(Hint().transform()->position(), s.friesPlate->position() + FriesFryScene::kPlateHandOffset);
        EXPECT_TRUE(s.helpOnRelease()) << "picked up in the fryer";
    }
    // Back into the oil: no more hints on release.
    BladeTo(s.machine->transform()->position() + Vec3{-1, 0.8f, 0});
    EXPECT_FALSE(s.helpOnRelease());
    BladeTo(Away());
    h.driver().Release();
    h.Advance(2);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// Where the hints end, the spatula does what they show: the scoop at the end of the hint to
// the fryer, the serve at the end of the hint to the plate.
TEST_F(FriesFryingTest, TheHintsLeadTheWay) {
    Open();
    FriesFryScene& s = Station();
    Fry();
    const Vec3 toFryer = HintPoint("helpEndPos");
    Grab();
    ASSERT_TRUE(FingerTo(toFryer, [&] { return s.scooped(); }));
    BladeTo(Away());
    h.driver().Release();
    h.Frame();
    const Vec3 toPlate = HintPoint("helpEndPos");
    Grab();
    EXPECT_TRUE(FingerTo(toPlate, [&] { return s.friedFries->activeSelf(); }));
}

// The plate's name holds "Fries": touched before the scoop, once fried, it is the scoop; only a
// second touch serves.
TEST_F(FriesFryingTest, ThePlateTouchedFirstScoops) {
    Open();
    FriesFryScene& s = Station();
    Fry();
    Grab();
    ASSERT_TRUE(BladeTo(s.friesPlate->position(), [&] { return s.scooped(); }));
    EXPECT_FALSE(s.friedFries->activeSelf());
    EXPECT_FALSE(s.friesInMachine->activeSelf());
    BladeTo(s.friesPlate->position() + Vec3{0, 3, 0});
    EXPECT_TRUE(Serve());
}

// A spatula with nothing to carry the fries on still scoops and serves, and says what it lacks.
TEST_F(FriesFryingTest, ASpatulaWithoutItsLoadIsNamed) {
    Open();
    FriesFryScene& s = Station();
    engine::World::DestroyImmediate(Load());
    Fry();
    engine::Log::ExpectError("has no child 3 to show the fries it scoops");
    Grab();
    ASSERT_TRUE(Scoop());
    EXPECT_TRUE(Serve());
    EXPECT_TRUE(s.friedFries->activeSelf());
}

// The fry goes on after the frying is done, bubbles, jiggle and sound, until the serve.
TEST_F(FriesFryingTest, TheFryGoesOnUntilTheServe) {
    Open();
    FriesFryScene& s = Station();
    Fry();
    h.Advance(10);
    EXPECT_TRUE(Wiggling(0));
    EXPECT_EQ(Loop()->clip.name(), "deep_frying_loop");
    EXPECT_TRUE(Loop()->isPlaying());
    for (int i = 0; i < s.oilBubbles->childCount(); ++i) {
        GameObject* bubble = s.oilBubbles->GetChild(i)->gameObject();
        EXPECT_TRUE(bubble->activeSelf()) << i;
        EXPECT_GT(bubble->GetComponent<engine::Image>()->color.a, 0.999f) << i;
    }
    EXPECT_FALSE(NextShown());
    Grab();
    ASSERT_TRUE(Scoop());
    ASSERT_TRUE(Serve());
    EXPECT_FALSE(Loop()->loop && Loop()->isPlaying());
}

}  // namespace
