// The dumpling boiling station on the simulated clock: the stove, the pour, the steamer on the
// pot and the boil to the next button, loud and muted; a second touch of the pour; the steamer
// let go beside the pot; the power button while the dumplings steam.
#include "game/stations/dumplings_rolls/dumpling_boiling_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/components/wiggle.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::DumplingBoilingScene;
using game::Item;

struct DumplingBoilingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Dumpling Boiling Scene", muted, 0.6); }

    DumplingBoilingScene& Station() { return *h.Find("SceneManager")->GetComponent<DumplingBoilingScene>(); }
    Item& Jug() { return *Station().waterJug; }
    Item& Steamer() { return *Station().steamer; }
    engine::Button& PowerButton() { return *h.Find("Power Button")->GetComponent<engine::Button>(); }
    std::string PowerSprite() { return h.Find("Power Button")->GetComponent<engine::Image>()->sprite.path(); }
    float WaterY() { return Station().waterInPot->transform()->localPosition().y; }
    float Tilt() { return std::remainder(Jug().transform()->localEulerAngles().z, 360.0f); }
    std::string JugSprite() { return Jug().transform()->Find("Image")->gameObject()->GetComponent<engine::Image>()->sprite.path(); }
    bool Masked() { return Station().pot->GetComponent<engine::Mask>() != nullptr; }
    bool BarShown() { return Station().progressBar->activeSelf(); }

    // The stove on and the jug carried onto the pot and let go; the time it poured.
    double Pour() {
        EXPECT_TRUE(Tap("Power Button"));
        h.Advance(2);
        const double at = CarryOnto("Water Jug", "Pot", [&] { return Station().addingIng(); }, true);
        EXPECT_GE(at, 0) << "the jug never poured";
        return at;
    }
    // From the start to the steamer on the pot; the time it went on.
    double SteamerOn() {
        Pour();
        EXPECT_TRUE(h.AdvanceUntil([&] { return Steamer().canDrag; }, 7));
        const double at = CarryOnto("Steamer", "Pot", [&] { return Station().steamerInPot->activeSelf(); }, true);
        EXPECT_GE(at, 0) << "the steamer never went on";
        return at;
    }
};

struct DumplingBoilingRun : DumplingBoilingTest, testing::WithParamInterface<bool> {};

TEST_P(DumplingBoilingRun, FromTheStoveToTheNextButton) {
    const bool muted = GetParam();
    Open(muted);
    DumplingBoilingScene& s = Station();
    GameObject* pot = s.pot;
    auto heard = [&](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };

    // The hand blinks at the power button; nothing else can be picked.
    ExpectNear(Hint().transform()->position(),
               h.Find("Power Button")->transform()->position() + DumplingBoilingScene::kPowerHandOffset);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_FALSE(Steamer().canDrag);
    EXPECT_TRUE(Masked());

    // Power on: the jug is offered with the hint to the pot.
    const Vec3 jugAt = Jug().transform()->position();
    ASSERT_TRUE(Tap("Power Button"));
    EXPECT_TRUE(Jug().canDrag);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    ExpectNear(HintPoint("helpStartPos"), jugAt + Vec3{-0.6f, -0.85f, 0});
    ExpectNear(HintPoint("helpEndPos"), pot->transform()->position() + Vec3{-1, -0.25f, 0});
    auto played = Played();
    if (!muted) {
        EXPECT_EQ(played["switch"], 1);
        EXPECT_EQ(played["stove_loop"], 1);
    }
    h.Advance(2);

    // The pour: the jug stands over the pot at once, locked, the hint gone.
    const double poured = CarryOnto("Water Jug", "Pot", [&] { return s.addingIng(); });
    ASSERT_GE(poured, 0);
    ExpectNear(Jug().transform()->localPosition(), DumplingBoilingScene::kPourPosition);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_FALSE(Hint().isShowingHelp);
    h.driver().Release();
    heard({{"pick", 1}});
    const float waterStart = WaterY();
    EXPECT_EQ(JugSprite(), "sprites/kitchen/water_jug");
    support::Timeline t(h, poured);
    t.Expect("tipped, stream on", [&] { return Jug().gameObject()->GetComponentInChildren<engine::ParticleSystem>()->isPlaying(); }, 0.75);
    t.Expect("water rising", [&] { return WaterY() > waterStart + kTol; }, 1.65);
    t.Expect("pot full", [&] { return std::fabs(WaterY() - DumplingBoilingScene::kFullLevel) < 1e-3f; }, 5.15);
    t.Expect("jug poured out", [&] { return JugSprite() == "sprites/kitchen/water_jug_empty"; }, 5.15);
    t.Expect("jug home, mask gone", [&] { return !Masked() && std::fabs(Tilt()) < 1e-3f; }, 5.9);
    t.Expect("steamer offered", [&] { return Steamer().canDrag; }, 5.9);
    t.Expect("hint to the pot", [&] { return HintShown(); }, 6.4);
    t.RunUntil(6.6);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"water_pour", 1.65}, {"voice over", 5.15}}, muted, 2 * kStep);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_TRUE(s.helpOnRelease());
    ExpectNear(HintPoint("helpStartPos"), Steamer().transform()->position() + DumplingBoilingScene::kSteamerHintFrom);
    ExpectNear(HintPoint("helpEndPos"), pot->transform()->position() + DumplingBoilingScene::kSteamerHintTo);

    // The steamer on the pot with its lid; 1.5 s later it boils, the bar runs 8 s, puffs every 4 s.
    const double on = CarryOnto("Steamer", "Pot", [&] { return s.steamerInPot->activeSelf(); }, true);
    ASSERT_GE(on, 0);
    EXPECT_TRUE(s.steamerLid->activeInHierarchy());
    EXPECT_FALSE(Steamer().gameObject()->activeSelf());
    EXPECT_FALSE(Hint().isShowingHelp);
    heard({{"pick", 1}, {"voice over", 1}});
    support::Timeline b(h, on);
    b.Expect("bar shown", [&] { return BarShown(); }, 1.5);
    b.Expect("bar full", [&] { return std::fabs(s.progressBarFiller->transform()->localPosition().x) < 1e-3f; }, 9.5);
    b.Expect("first puff", [&] { return s.smoke->transform()->localPosition().y > 48.5f; }, 2.5);
    b.Expect("power button armed", [&] { return PowerButton().enabled(); }, 10.5);
    b.Expect("bar hidden", [&] { return b.seen("bar shown") >= 0 && !BarShown(); }, 10.5);
    game::Wiggle& jiggle = *s.steamerInPot->GetComponent<game::Wiggle>();
    const Vec3 rest = s.steamerInPot->transform()->localPosition();
    b.Expect("jiggling", [&] { return jiggle.canWiggle; }, 1.5);
    float farthest = 0;
    int puffs = 0;
    float lastY = 1000;
    b.RunUntil(10.8, [&] {
        const float y = s.smoke->transform()->localPosition().y;
        if (y < lastY - 50) ++puffs;  // a new puff starts from the bottom
        lastY = y;
        farthest = std::max(farthest, (s.steamerInPot->transform()->localPosition() - rest).Length());
    });
    b.CheckEvents(2 * kStep, 3 * kStep);
    b.CheckSounds({{"place", 1.5}, {"boiling_loop", 1.5}}, muted, 2 * kStep);
    EXPECT_EQ(puffs, 3);  // at 2.5, 6.5 and 10.5 s
    EXPECT_GT(farthest, 1.0f);
    EXPECT_LE(farthest, 5.0f + kTol);  // within its distance
    ASSERT_NE(s.heatingSource(), nullptr);
    EXPECT_EQ(s.heatingSource()->isPlaying(), !muted);
    ExpectNear(Hint().transform()->position(),
               h.Find("Power Button")->transform()->position() + DumplingBoilingScene::kPowerHandOffset);

    // Off: the boiling fades, the bubbles go, and the next button follows 2.05 s later.
    ASSERT_TRUE(Tap("Power Button"));
    const double off = h.now();
    EXPECT_NE(PowerSprite().find("power_button_off"), std::string::npos);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_FALSE(s.heatingSource() && s.heatingSource()->isPlaying());
    EXPECT_TRUE(s.steamerLid->activeInHierarchy());
    // The jiggle slows to a four-second cycle and freezes where it is.
    EXPECT_TRUE(jiggle.canWiggle);
    AdvanceTo(off + 1.5);
    EXPECT_FALSE(jiggle.canWiggle);
    EXPECT_NEAR(jiggle.cycle(), game::Wiggle::kStoppedSpeed, kTol);
    const Vec3 frozen = s.steamerInPot->transform()->localPosition();
    h.Advance(0.3);
    ExpectNear(s.steamerInPot->transform()->localPosition(), frozen);
    EXPECT_TRUE(s.steamerLid->activeInHierarchy());
    GameObject* next = h.Find("Next Button");
    AdvanceTo(off + 2.0);
    EXPECT_FALSE(next->activeSelf());
    AdvanceTo(off + 2.1);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Dumpling Eating Scene");
    played = Played();
    if (muted) {
        EXPECT_TRUE(played.empty());
    } else {
        for (const char* clip : {"switch", "boiling_loop", "applause", "voice over"}) EXPECT_EQ(played[clip], 1) << clip;
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, DumplingBoilingRun, support::LoudAndMuted(), support::SoundName);

// A second touch of the pot while the water pours starts nothing new.
TEST_F(DumplingBoilingTest, ASecondTouchWhileItPoursChangesNothing) {
    Open();
    const double poured = Pour();
    h.Advance(0.4);
    Played();
    Station().gameObject()->SendMessage("ItemOnTriggerEnter",
                                        engine::Value(static_cast<engine::Object*>(Station().pot.get())));
    ExpectNear(Jug().transform()->localPosition(), DumplingBoilingScene::kPourPosition);
    AdvanceTo(poured + 5.15 + 2 * kStep);
    EXPECT_NEAR(WaterY(), DumplingBoilingScene::kFullLevel, kTol);
    auto played = Played();
    EXPECT_EQ(played["water_pour"], 1);
    EXPECT_EQ(played["voice over"], 1);
    AdvanceTo(poured + 5.9 + 2 * kStep);
    EXPECT_TRUE(Steamer().canDrag);
    EXPECT_FALSE(Jug().canDrag);
}

// The steamer let go beside the pot goes back to its place; the hint to the pot shows again
// a second later, and nothing boils.
TEST_F(DumplingBoilingTest, TheSteamerBesideThePotGoesBack) {
    Open();
    Pour();
    ASSERT_TRUE(h.AdvanceUntil([&] { return Steamer().canDrag; }, 7));
    h.Advance(1);
    const Vec3 home = Steamer().transform()->position();
    Played();
    DropAway("Steamer", 300, 650);
    h.Frame();
    ExpectNear(Steamer().transform()->position(), home);
    EXPECT_TRUE(Steamer().canDrag);
    EXPECT_FALSE(Station().steamerInPot->activeSelf());
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.3);
    EXPECT_TRUE(HintShown());
    h.Advance(3);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Played().count("boiling_loop"), 0u);
}

// Until the boil is done the power button does nothing; then one press ends it.
TEST_F(DumplingBoilingTest, ThePowerButtonWaitsForTheBoil) {
    Open();
    const double on = SteamerOn();
    for (double at : {0.5, 3.0, 9.0, 10.4}) {
        SCOPED_TRACE(at);
        AdvanceTo(on + at);
        EXPECT_FALSE(PowerButton().enabled());
        Tap("Power Button");
        EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    }
    AdvanceTo(on + 10.5 + 2 * kStep);
    EXPECT_TRUE(PowerButton().enabled());
    Played();
    ASSERT_TRUE(Tap("Power Button"));
    EXPECT_EQ(Played()["switch"], 1);
    EXPECT_FALSE(PowerButton().enabled());
    Tap("Power Button");
    EXPECT_EQ(Played().count("switch"), 0u);
}

}  // namespace
