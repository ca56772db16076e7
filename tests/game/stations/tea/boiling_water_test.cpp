// The boiling water station on the simulated clock: the pour from the jug and the boil after
// it, loud and muted; a drop beside the pan; overlaps that must not pour; the power button
// while the water boils; pausing mid-pour; a scene missing what the pour needs. The drop away
// and the second touch every station shares are rows of station_props_test.cpp.
#include "game/stations/tea/boiling_water_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/drive/driver.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "game/stations/common/progress_bar.h"
#include "game/stations/common/stove.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::BoilingWaterScene;
using game::Item;

// The Part's numbers: the jug over the pan and its tilt, a full pan's water level.
constexpr Vec3 kPourPosition{80, 184, 0};
constexpr float kPourTilt = 70;
constexpr float kFullLevel = 40;

struct BoilingWaterTest : support::StationTestOf<BoilingWaterScene> {
    // Loads the station and lets the opening fade end, so taps reach the stove.
    void Open(bool muted = false) {
        StationTest::Open("Boiling Water Scene", muted, 0.6);
        // Read again at each opening, so a test that opens the station in a loop measures the rise
        // against the scene it has just loaded.
        waterStart = WaterY();
    }

    GameObject* Jug() { return h.Find("Water Jug"); }
    Item& JugItem() { return ItemOf("Water Jug"); }
    engine::ParticleSystem& Stream() { return *Jug()->GetComponentInChildren<engine::ParticleSystem>(); }
    engine::AudioSource* Boiling() { return Station().stove->heatingSource(); }
    std::string PowerSprite() { return SpriteOf("Power Button"); }
    std::string BurnerSprite() { return SpriteOf("Burner"); }
    std::string JugSprite() { return Jug()->transform()->Find("Image")->gameObject()->GetComponent<engine::Image>()->sprite.path(); }
    float WaterY() { return h.Find("Water")->transform()->localPosition().y; }
    float Tilt() { return std::remainder(Jug()->transform()->localEulerAngles().z, 360.0f); }
    std::string JugParent() { return Jug()->transform()->parent()->gameObject()->name(); }
    // Opened, the stove on, the jug carried onto the pan and let go; the time the pour began, or -1.
    double OpenAndPour() {
        Open();
        Tap("Power Button");
        h.Advance(2);
        const double poured = CarryJugOntoPan();
        h.driver().Release();
        return poured;
    }
    // The jug carried onto the pan, still held, until the pour starts; the time it did, or -1.
    double CarryJugOntoPan() {
        return CarryOnto("Water Jug", "Sauce Pan", [&] { return Station().addingIng(); }, false, 0);
    }

    float waterStart = 0;
};

// ---- the whole station, loud and muted

struct BoilingWaterTimeline : BoilingWaterTest, testing::WithParamInterface<bool> {};

TEST_P(BoilingWaterTimeline, FromThePowerButtonThroughThePourAndTheBoilToTheNextButton) {
    const bool muted = GetParam();
    Open(muted);
    BoilingWaterScene& s = Station();

    // Waiting for power: the hand at the button, the jug still on the counter.
    ExpectNear(Hint().transform()->position(), h.Find("Power Button")->transform()->position() + Vec3{-0.4f, -0.35f, 0});
    EXPECT_TRUE(Hint().isShowingHelp);
    EXPECT_FALSE(JugItem().canDrag);
    ASSERT_LT(waterStart, kFullLevel - 20);
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_off");
    EXPECT_EQ(JugSprite(), "sprites/kitchen/water_jug");

    // The hint goes from the jug to the pan.
    const Vec3 jugAt = Jug()->transform()->position();
    const Vec3 panAt = h.Find("Sauce Pan")->transform()->position();
    Tap("Power Button");
    EXPECT_TRUE(JugItem().canDrag);
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_on");
    ExpectNear(HintPoint("helpStartPos"), jugAt + Vec3{-0.6f, -0.85f, 0});
    ExpectNear(HintPoint("helpEndPos"), panAt + Vec3{-1, -0.25f, 0});
    h.Advance(2);
    h.SoundsPlayed();

    const double poured = CarryJugOntoPan();
    ASSERT_GE(poured, 0) << "the jug never poured";
    // Locked over the pan at once, the hint gone for good.
    EXPECT_EQ(JugParent(), "Sauce Pan");
    ExpectNear(Jug()->transform()->localPosition(), kPourPosition);
    EXPECT_FALSE(JugItem().canDrag);
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_FALSE(Hint().isShowingHelp);
    h.driver().Release();

    float tiltWhenStreaming = 0;
    support::Timeline t(h, poured);
    t.Expect("tipped, stream on",
             [&] {
                 tiltWhenStreaming = Tilt();
                 return Stream().isPlaying();
             },
             0.75);
    t.Expect("water rising", [&] { return WaterY() > waterStart + kTol; }, 1.65);
    t.Expect("pan full", [&] { return std::fabs(WaterY() - kFullLevel) < 1e-3f; }, 5.15);
    t.Expect("jug poured out", [&] { return JugSprite() == "sprites/kitchen/water_jug_empty"; }, 5.15);
    t.Expect("jug home", [&] { return JugParent() == "Canvas"; }, 5.9);
    t.Expect("boiling", [&] { return h.Find("Progress Bar")->activeSelf(); }, 6.9);
    t.Expect("bar full", [&] { return std::fabs(h.Find("Filler")->transform()->localPosition().x) < 1e-3f; },
             14.9);
    t.Expect("power button armed", [&] { return PowerButton().enabled(); }, 15.9);
    t.RunUntil(16.3);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({{"water_pour", 1.65}, {"voice over", 5.15}, {"boiling_loop", 6.9}}, muted, 2 * kStep,
                  true);
    EXPECT_NEAR(tiltWhenStreaming, kPourTilt, kTol);

    // Home as it started: upright, on the counter, and no longer to be picked up.
    EXPECT_NEAR(Tilt(), 0, kTol);
    EXPECT_FALSE(JugItem().canDrag);
    EXPECT_EQ(JugSprite(), "sprites/kitchen/water_jug_empty");
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_on");
    EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
    EXPECT_TRUE(Hint().isShowingHelp);

    ASSERT_NE(Boiling(), nullptr);
    EXPECT_EQ(Boiling()->isPlaying(), !muted);
    Tap("Power Button");
    const double off = h.now();
    EXPECT_NE(PowerSprite().find("power_button_off"), std::string::npos);
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_off");
    EXPECT_FALSE(PowerButton().enabled());
    GameObject* next = h.Find("Next Button");
    AdvanceTo(off + 2.0);
    EXPECT_FALSE(next->activeSelf());
    AdvanceTo(off + 2.1);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Tea Making Scene");
    // The turn-off's switch and last boil, then the next button's cheer with a voice-over.
    ExpectPlayed({{"switch", 1}, {"boiling_loop", 1}, {"applause", 1}, {"voice over", 1}});
}

INSTANTIATE_TEST_SUITE_P(Sound, BoilingWaterTimeline, support::LoudAndMuted(), support::SoundName);

// The power button sits low on the stove: its hint hand turns so that all of it shows, with
// the fingertip still on the button, on every screen shape.
TEST_F(BoilingWaterTest, ThePowerButtonsHintHandIsWhollyOnTheScreen) {
    // Width to height of about 1.78, 2.17 and 1.33: a usual wide screen, a long phone and a
    // tablet.
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hgt);
        // Set before the station opens, so the scene is laid out for this shape from the start.
        engine::Screen::SetSize(w, hgt);
        Open();
        ASSERT_TRUE(h.AdvanceUntil([&] { return HintShown(); }, 1.0));
        // Corner 0 is the lower left and corner 2 the upper right, which gives the limits for both
        // axes.
        const auto screen = h.Find("Canvas")->transform()->GetWorldCorners();
        GameObject* hand = Hint().transform()->GetChild(0)->gameObject();
        // The hand is turned, so two opposite corners would not bound it; each corner is tested.
        for (const Vec3& c : hand->transform()->GetWorldCorners()) {
            EXPECT_GE(c.x, screen[0].x - kTol);
            EXPECT_LE(c.x, screen[2].x + kTol);
            EXPECT_GE(c.y, screen[0].y - kTol);
            EXPECT_LE(c.y, screen[2].y + kTol);
        }
        // The fingertip in the hand's own space. Taking it through the transform includes the
        // turn, so the check fails if the hand pivots about another point.
        const Vec3 tip = hand->transform()->TransformPoint({-18, 64, 0});
        ExpectNear(tip, Hint().transform()->position());
    }
    // The size belongs to the engine's screen and not to the scene, so it is put back for whatever
    // runs next.
    engine::Screen::SetSize(1280, 720);
}

// ---- what must not pour

TEST_F(BoilingWaterTest, ADropBesideThePanStartsNoPour) {
    Open();
    Tap("Power Button");
    h.Advance(2);
    DropAway("Water Jug", 900, 620);
    h.Advance(9);
    EXPECT_FALSE(Station().addingIng());
    EXPECT_EQ(Played().count("water_pour"), 0u);
    EXPECT_NEAR(WaterY(), waterStart, kTol);
    EXPECT_FALSE(Stream().isPlaying());
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
}

TEST_F(BoilingWaterTest, ASecondOverlapWhileThePourRunsChangesNothing) {
    const double poured = OpenAndPour();
    ASSERT_GE(poured, 0);
    h.Advance(0.4);
    Played();

    TouchAgain("Water Jug", "Sauce Pan");
    ExpectNear(Jug()->transform()->localPosition(), kPourPosition);

    // Still on the first pour's clock: tipped at 0.75 s, one pour sound, full at 5.15 s.
    AdvanceTo(poured + 0.75 + 2 * kStep);
    EXPECT_TRUE(Stream().isPlaying());
    EXPECT_NEAR(Tilt(), kPourTilt, kTol);
    AdvanceTo(poured + 5.15 + 2 * kStep);
    EXPECT_NEAR(WaterY(), kFullLevel, kTol);
    auto played = Played();
    EXPECT_EQ(played["water_pour"], 1);
    EXPECT_EQ(played["voice over"], 1);
}

// Told apart by the reference the scene sets: only the jug pours, whatever else touches the pan.
TEST_F(BoilingWaterTest, AnotherHeldItemOverThePanIsNotLocked) {
    Open();
    Tap("Power Button");
    Item* item = GameObject::Create("Water Jug", h.Find("Canvas")->transform())->AddComponent<Item>();
    Station().SetSelectedItem(item);
    Station().ItemOnTriggerEnter(item, h.Find("Sauce Pan"));
    h.Advance(2);

    EXPECT_FALSE(Station().addingIng());
    EXPECT_TRUE(Station().helpOnRelease());
    EXPECT_TRUE(item->canDrag);
    EXPECT_EQ(JugParent(), "Canvas");
    EXPECT_NEAR(WaterY(), waterStart, kTol);
}

// ---- the power button and pausing at the wrong moment

TEST_F(BoilingWaterTest, ThePowerButtonDoesNothingWhileTheWaterBoils) {
    Open();
    Tap("Power Button");
    h.Advance(2);
    ASSERT_GE(CarryJugOntoPan(), 0);
    h.driver().Release();
    ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Progress Bar")->activeSelf(); }, 10));
    h.Advance(3);
    Played();

    Tap("Power Button");
    h.Advance(0.5);
    EXPECT_TRUE(Played().empty());
    EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    EXPECT_TRUE(Boiling()->isPlaying());
    EXPECT_TRUE(Station().stove->puffing());
    EXPECT_EQ(Station().stove->state(), game::Stove::State::On);
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());
    EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());
}

TEST_F(BoilingWaterTest, PausingWhileThePourRunsLeavesTheJugPouring) {
    for (bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "resumed" : "paused");
        Open();
        Tap("Power Button");
        h.Advance(2);
        const double poured = CarryJugOntoPan();
        ASSERT_GE(poured, 0);
        h.Advance(0.3);
        h.driver().Pause();
        if (resume) h.driver().Resume();
        h.Frame();
        EXPECT_EQ(JugParent(), "Sauce Pan");
        ExpectNear(Jug()->transform()->localPosition(), kPourPosition);
        EXPECT_GT(Tilt(), 10);
        if (!resume) h.driver().Resume();
        h.driver().Release();

        AdvanceTo(poured + 5.15 + 2 * kStep);
        EXPECT_NEAR(WaterY(), kFullLevel, kTol);
        AdvanceTo(poured + 6.95);
        EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());
    }
}

// The controller removed mid-pour: its steps go unheard, the motions already running end.
TEST_F(BoilingWaterTest, AStationGoneMidPourCallsNoStepOfIt) {
    const double poured = OpenAndPour();
    ASSERT_GE(poured, 0);
    AdvanceTo(poured + 2);
    ASSERT_TRUE(Stream().isPlaying());
    engine::Destroy(&Station());
    Played();
    AdvanceTo(poured + 8);
    EXPECT_NEAR(WaterY(), kFullLevel, kTol);
    EXPECT_EQ(Played().count("voice over"), 0u);
    EXPECT_GT(Tilt(), 10) << "the jug was tipped back";
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
}

// ---- a scene without what the pour needs

TEST_F(BoilingWaterTest, APourWithoutItsPartsNamesWhatIsMissing) {
    // Each case gives the part to remove, the error text to expect, and whether the water should
    // still rise. The strip is a plain function pointer, so its lambda captures nothing and is
    // handed the fixture.
    struct Case {
        const char* name;
        const char* expect;
        void (*strip)(BoilingWaterTest&);
        bool rises;
    } cases[] = {
        {"no stream", "has no particle system for its stream",
         [](BoilingWaterTest& t) { engine::Destroy(&t.Stream()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        GameObject* water = h.Find("Water");
        c.strip(*this);
        Tap("Power Button");
        h.Advance(2);
        // Announced before the carry, because the error is logged once the pour starts.
        engine::Log::ExpectError(c.expect);
        const int before = engine::Log::ErrorCount();
        CarryJugOntoPan();
        h.driver().Release();
        // Past the 1.65 s at which the water starts to move, so the last check can tell a rise
        // from none.
        h.Advance(2);
        // Exactly one new error is allowed. Stopping here otherwise also keeps back() from being
        // called on an empty list.
        ASSERT_EQ(engine::Log::ErrorCount(), before + 1);
        EXPECT_NE(engine::Log::Errors().back().find("BoilingWaterScene on \"SceneManager\""),
                  std::string::npos)
            << engine::Log::Errors().back();
        EXPECT_EQ(water->transform()->localPosition().y > waterStart + kTol, c.rises);
    }
}

}  // namespace
