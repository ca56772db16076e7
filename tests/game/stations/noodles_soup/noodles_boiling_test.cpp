// The noodle boiling station on the simulated clock, in both of its scenes, loud and muted: the
// stove, the pour, the noodles off their plate, the boil and the turn-off behind the blocker;
// what cannot be carried yet; a second touch; the plate let go beside the pot.
#include "game/stations/noodles_soup/noodles_boiling_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/stage.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::NoodlesBoilingScene;

const support::SceneVariant kVariants[] = {
    {"Noodles Boiling Scene", "Noodles Straining Scene"},
    {"Soup Noodles Boiling Scene", "Soup Noodles Straining Scene"},
};

struct NoodlesBoilingTest : support::StationTest {
    void Open(const char* scene = kVariants[0].scene, bool muted = false) {
        StationTest::Open(scene, muted, 0.6);
    }

    NoodlesBoilingScene& Station() { return *h.Find("SceneManager")->GetComponent<NoodlesBoilingScene>(); }
    Item& Jug() { return *Station().waterJug; }
    Item& Plate() { return *Station().noodles; }
    GameObject* Blocker() { return Station().blocker.get(); }
    engine::Button& PowerButton() { return *h.Find("Power Button")->GetComponent<engine::Button>(); }
    float WaterY() { return Station().waterInPot->transform()->localPosition().y; }
    static float Tilt(Item& item) { return std::remainder(item.transform()->localEulerAngles().z, 360.0f); }
    bool Masked() { return Station().pot->GetComponent<engine::Mask>() != nullptr; }
    bool BarShown() { return Station().progressBar->activeSelf(); }
    float BoiledAlpha() { return Station().boiledNoodlesInPot->GetComponent<engine::Image>()->color.a; }

    // The stove on and the jug carried onto the pot and let go; the time it poured.
    double Pour() {
        EXPECT_TRUE(Tap("Power Button"));
        h.Advance(1);
        const double at = CarryOnto(
            "Water Jug", "Pot", [&] { return Station().addingIng(); }, true);
        EXPECT_GE(at, 0) << "the jug never poured";
        return at;
    }
    // From the start to the plate tipped over the pot; the time it was taken.
    double NoodlesIn() {
        Pour();
        EXPECT_TRUE(h.AdvanceUntil([&] { return Plate().canDrag; }, 8));
        const double at = CarryOnto(
            "Noodles", "Pot", [&] { return Station().addingIng(); }, true);
        EXPECT_GE(at, 0) << "the plate never tipped";
        return at;
    }
};

struct NoodlesBoilingRun : NoodlesBoilingTest,
                           testing::WithParamInterface<std::tuple<support::SceneVariant, bool>> {};

TEST_P(NoodlesBoilingRun, FromTheStoveToTheNextButton) {
    const auto& [variant, muted] = GetParam();
    Open(variant.scene, muted);
    NoodlesBoilingScene& s = Station();
    GameObject* pot = s.pot;
    auto heard = [&, muted = muted](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };

    // The hand blinks at the power button; nothing can be picked yet.
    ExpectNear(Hint().transform()->position(),
               h.Find("Power Button")->transform()->position() + NoodlesBoilingScene::kPowerHandOffset);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_FALSE(Plate().canDrag);
    EXPECT_TRUE(Masked());
    EXPECT_FALSE(s.noodlesInPot->activeSelf());
    EXPECT_FALSE(s.helpOnRelease());

    // Power on: the jug is offered with the hint to the pot.
    const Vec3 jugAt = Jug().transform()->position();
    ASSERT_TRUE(Tap("Power Button"));
    EXPECT_TRUE(Jug().canDrag);
    EXPECT_FALSE(Plate().canDrag);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_TRUE(s.helpOnRelease());
    ExpectNear(HintPoint("helpStartPos"), jugAt + Vec3{-0.6f, -0.85f, 0});
    ExpectNear(HintPoint("helpEndPos"), pot->transform()->position() + Vec3{-1, -0.25f, 0});
    heard({{"switch", 1}, {"stove_loop", 1}});
    h.Advance(1);

    // The pour: the jug stands over the pot at once, locked, the hint gone; the blocker that
    // came with the pick stays, as nothing is let go.
    const double poured = CarryOnto("Water Jug", "Pot", [&] { return s.addingIng(); });
    ASSERT_GE(poured, 0);
    ExpectNear(Jug().transform()->localPosition(), NoodlesBoilingScene::kPourPosition);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_TRUE(Blocker()->activeSelf());
    h.driver().Release();
    heard({{"pick", 1}});
    const float waterStart = WaterY();
    support::Timeline t(h, poured);
    t.Expect(
        "tipped, stream on",
        [&] { return Jug().gameObject()->GetComponentInChildren<engine::ParticleSystem>()->isPlaying(); },
        0.75);
    t.Expect(
        "water rising", [&] { return WaterY() > waterStart + kTol; }, 1.65);
    t.Expect(
        "pot full", [&] { return std::fabs(WaterY() - NoodlesBoilingScene::kFullLevel) < 1e-3f; }, 5.15);
    t.Expect(
        "jug home, mask gone", [&] { return !Masked() && std::fabs(Tilt(Jug())) < 1e-3f; }, 5.9);
    t.Expect(
        "plate offered, blocker gone", [&] { return Plate().canDrag && !Blocker()->activeSelf(); }, 6.4);
    t.Expect(
        "hint to the pot", [&] { return HintShown(); }, 6.9);
    t.Expect(
        "jug off the screen", [&] { return engine::Stage::WhollyOffScreen(Jug().gameObject()); }, 6.9);
    t.RunUntil(7.2);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"water_pour", 1.65}, {"voice over", 5.9}, {"slide_out", 6.8}}, muted, 2 * kStep);
    EXPECT_FALSE(s.helpOnRelease());  // the plate brings no hint back if let go elsewhere
    ExpectNear(HintPoint("helpStartPos"),
               Plate().transform()->position() + NoodlesBoilingScene::kPlateHintFrom);
    ExpectNear(HintPoint("helpEndPos"), pot->transform()->position() + NoodlesBoilingScene::kPlateHintTo);

    // The plate tips over the pot, the noodles slide off it, and 0.5 s after the tilt they boil.
    const Vec3 plateHome = Plate().transform()->position();
    const double put = CarryOnto(
        "Noodles", "Pot", [&] { return s.addingIng(); }, true);
    ASSERT_GE(put, 0);
    ExpectNear(Plate().transform()->localPosition(), NoodlesBoilingScene::kTipPosition);
    EXPECT_FALSE(Plate().canDrag);
    EXPECT_TRUE(Blocker()->activeSelf());
    heard({{"pick", 1}});
    GameObject* onPlate = Plate().transform()->GetChild(2)->gameObject();
    support::Timeline b(h, put);
    b.Expect(
        "plate tipped", [&] { return std::fabs(Tilt(Plate()) - NoodlesBoilingScene::kPlateTilt) < 1e-3f; },
        0.65);
    b.Expect(
        "noodles in the pot, plate home",
        [&] {
            return s.noodlesInPot->activeSelf() && !onPlate->activeSelf() && std::fabs(Tilt(Plate())) < 1e-3f;
        },
        0.9);
    b.Expect(
        "bar shown", [&] { return BarShown(); }, 1.15);
    b.Expect(
        "half boiled", [&] { return BoiledAlpha() >= 0.5f; }, 5.15);
    b.Expect(
        "boiled", [&] { return BoiledAlpha() >= 1 - 1e-3f; }, 9.15);
    // The full bar arms the stove, and the blocker left by the plate's pick makes way for it.
    b.Expect(
        "power button armed, blocker gone",
        [&] { return PowerButton().enabled() && !Blocker()->activeSelf(); }, 9.15);
    b.Expect(
        "bar hidden", [&] { return b.seen("bar shown") >= 0 && !BarShown(); }, 9.15);
    float smokeAlpha = 0;
    b.RunUntil(9.5,
               [&] { smokeAlpha = std::max(smokeAlpha, s.smoke->GetComponent<engine::Image>()->color.a); });
    b.CheckEvents(2 * kStep, 3 * kStep);
    b.CheckSounds({{"noodles_slide", 0.65}, {"voice over", 0.9}, {"boiling_loop", 1.15}}, muted, 2 * kStep);
    EXPECT_EQ(smokeAlpha, 0.0f);  // no puffs in this station
    ExpectNear(Plate().transform()->position(), plateHome);
    ASSERT_NE(s.heatingSource(), nullptr);
    EXPECT_EQ(s.heatingSource()->isPlaying(), !muted);
    ExpectNear(Hint().transform()->position(),
               h.Find("Power Button")->transform()->position() + NoodlesBoilingScene::kPowerHandOffset);

    // Off, with a finger on the button: the boiling fades and the next button follows 2.05 s later.
    ASSERT_TRUE(Tap("Power Button"));
    const double off = h.now();
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_FALSE(s.heatingSource()->isPlaying());
    heard({{"switch", 1}, {"boiling_loop", 1}});
    GameObject* next = h.Find("Next Button");
    AdvanceTo(off + 2.0);
    EXPECT_FALSE(next->activeSelf());
    AdvanceTo(off + 2.1);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), variant.next);
    heard({{"applause", 1}, {"voice over", 1}});
}

INSTANTIATE_TEST_SUITE_P(BothDishes, NoodlesBoilingRun, support::VariantsLoudAndMuted(kVariants),
                         support::VariantSoundName);

// The jug waits for the stove and the plate for the water: carried too early, neither moves.
TEST_F(NoodlesBoilingTest, WhatIsNotOfferedYetStaysPut) {
    struct Case {
        const char* item;
        bool stoveOn;
    } cases[] = {{"Water Jug", false}, {"Noodles", false}, {"Noodles", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.stoveOn ? " with the stove on" : " with the stove off"));
        Open();
        if (c.stoveOn) {
            ASSERT_TRUE(Tap("Power Button"));
        }
        const Vec3 home = h.Find(c.item)->transform()->position();
        const float water = WaterY();
        Played();
        Drag(c.item, "Pot");
        h.Advance(1);
        EXPECT_FALSE(Station().addingIng());
        ExpectNear(h.Find(c.item)->transform()->position(), home);
        EXPECT_EQ(WaterY(), water);
        EXPECT_FALSE(Station().noodlesInPot->activeSelf());
        EXPECT_EQ(Played().count("pick"), 0u);
        EXPECT_FALSE(Blocker()->activeSelf());
    }
}

// A second touch of the pot while the water pours, or once the noodles are in, starts nothing.
TEST_F(NoodlesBoilingTest, ASecondTouchChangesNothing) {
    Open();
    auto touchPot = [&] {
        Station().gameObject()->SendMessage("ItemOnTriggerEnter",
                                            engine::Value(static_cast<engine::Object*>(Station().pot.get())));
    };
    const double poured = Pour();
    h.Advance(0.4);
    touchPot();
    ExpectNear(Jug().transform()->localPosition(), NoodlesBoilingScene::kPourPosition);
    AdvanceTo(poured + 5.9 + 2 * kStep);
    auto played = Played();
    EXPECT_EQ(played["water_pour"], 1);
    EXPECT_EQ(played["voice over"], 1);

    ASSERT_TRUE(h.AdvanceUntil([&] { return Plate().canDrag; }, 1));
    const double put = CarryOnto(
        "Noodles", "Pot", [&] { return Station().addingIng(); }, true);
    ASSERT_GE(put, 0);
    for (double at : {0.3, 2.0}) {
        AdvanceTo(put + at);
        touchPot();
    }
    AdvanceTo(put + 3);
    played = Played();
    EXPECT_EQ(played["noodles_slide"], 1);
    EXPECT_EQ(played["boiling_loop"], 1);
    EXPECT_EQ(played["voice over"], 1);
    EXPECT_FALSE(Plate().canDrag);
    ExpectNear(Plate().transform()->localPosition(), {Plate().startPosition.x, Plate().startPosition.y, 0});
}

// The plate let go beside the pot goes home with the drop sound; the blocker goes, and no hint
// comes back.
TEST_F(NoodlesBoilingTest, ThePlateBesideThePotGoesHomeWithoutAHint) {
    Open();
    Pour();
    ASSERT_TRUE(h.AdvanceUntil([&] { return Plate().canDrag; }, 8));
    h.Advance(1);
    const Vec3 home = Plate().transform()->position();
    Played();
    HoldAway("Noodles", 300, 650);
    EXPECT_TRUE(Blocker()->activeSelf());
    EXPECT_FALSE(HintShown());
    h.driver().Release();
    h.Frame();
    EXPECT_FALSE(Blocker()->activeSelf());
    ExpectNear(Plate().transform()->position(), home);
    EXPECT_TRUE(Plate().canDrag);
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(3);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(Station().noodlesInPot->activeSelf());
    EXPECT_FALSE(BarShown());
}

}  // namespace
