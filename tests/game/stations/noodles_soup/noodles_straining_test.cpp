// The noodle straining station on the simulated clock, in both of its scenes, loud and muted: the
// strainer into the bowl, the pot emptied into it and the draining bar to the next button; the
// pot before the strainer; the strainer let go beside the bowl; a second touch while it pours.
#include "game/stations/noodles_soup/noodles_straining_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::NoodlesStrainingScene;

const support::SceneVariant kVariants[] = {
    {"Noodles Straining Scene", "Noodles Frying Scene"},
    {"Soup Noodles Straining Scene", "Soup Making Scene"},
};

struct NoodlesStrainingTest : support::StationTest {
    void Open(const char* scene = kVariants[0].scene, bool muted = false) {
        StationTest::Open(scene, muted, 0.6);
    }

    NoodlesStrainingScene& Station() {
        return *h.Find("SceneManager")->GetComponent<NoodlesStrainingScene>();
    }
    Item& Strainer() { return *Station().strainer->GetComponent<Item>(); }
    Item& Pot() { return *Station().noodlesPot; }
    GameObject* NoodlesInPot() { return Pot().transform()->Find("Noodles")->gameObject(); }
    bool BarShown() { return Station().progressBar->activeSelf(); }
    float Tilt() { return std::remainder(Pot().transform()->localEulerAngles().z, 360.0f); }

    // The strainer carried into the bowl; the time it went in.
    double StrainerIn() {
        const double at = CarryOnto(
            "Strainer", "Bowl", [&] { return Station().strainerInBowl->activeSelf(); }, true);
        EXPECT_GE(at, 0) << "the strainer never went in";
        return at;
    }
};

struct NoodlesStrainingRun : NoodlesStrainingTest,
                             testing::WithParamInterface<std::tuple<support::SceneVariant, bool>> {};

TEST_P(NoodlesStrainingRun, FromTheStrainerToTheNextButton) {
    const auto& [variant, muted] = GetParam();
    Open(variant.scene, muted);
    NoodlesStrainingScene& s = Station();
    auto heard = [&, muted = muted](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };

    // At the start the hint goes from the strainer to the bowl; only the strainer can be picked.
    EXPECT_TRUE(HintShown());
    ExpectNear(HintPoint("helpStartPos"),
               s.strainer->transform()->position() + NoodlesStrainingScene::kHintFrom);
    ExpectNear(HintPoint("helpEndPos"), s.bowl->position() + NoodlesStrainingScene::kHintTo);
    EXPECT_TRUE(Strainer().canDrag);
    EXPECT_FALSE(Pot().canDrag);
    EXPECT_FALSE(s.helpOnRelease());

    // The strainer goes into the bowl; half a second later the pot is offered with its hint.
    const double in = StrainerIn();
    ASSERT_GE(in, 0);
    EXPECT_FALSE(s.strainer->activeSelf());
    EXPECT_FALSE(Hint().isShowingHelp);
    heard({{"pick", 1}, {"place", 1}, {"voice over", 1}});
    support::Timeline t(h, in);
    t.Expect(
        "pot offered", [&] { return Pot().canDrag && !s.addingIng(); }, 0.5);
    t.Expect(
        "hint to the bowl", [&] { return HintShown(); }, 1.0);
    t.RunUntil(1.1);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({}, muted, 2 * kStep);
    ExpectNear(HintPoint("helpStartPos"), Pot().transform()->position() + NoodlesStrainingScene::kHintFrom);
    ExpectNear(HintPoint("helpEndPos"), s.bowl->position() + NoodlesStrainingScene::kHintTo);

    // The pot tips over the bowl and goes home empty; the noodles drain while the bar runs.
    const Vec3 potHome = Pot().transform()->position();
    const double put = CarryOnto(
        "Noodles", "Bowl", [&] { return s.addingIng(); }, true);
    ASSERT_GE(put, 0);
    ExpectNear(Pot().transform()->localPosition(), NoodlesStrainingScene::kTipPosition);
    EXPECT_FALSE(Pot().canDrag);
    heard({{"pick", 1}});
    support::Timeline b(h, put);
    b.Expect(
        "poured, pot home empty",
        [&] {
            return s.noodlesInBowl->activeInHierarchy() && !NoodlesInPot()->activeSelf() &&
                   std::fabs(Tilt()) < 1e-3f;
        },
        0.65);
    b.Expect(
        "bar shown", [&] { return BarShown(); }, 1.15);
    b.Expect(
        "bar full and hidden",
        [&] {
            return b.seen("bar shown") >= 0 && !BarShown() &&
                   std::fabs(s.progressBarFiller->transform()->localPosition().x) < 1e-3f;
        },
        9.15);
    GameObject* next = h.Find("Next Button");
    b.Expect(
        "next button", [&] { return next->activeSelf(); }, 9.9);
    b.RunUntil(10.1);
    b.CheckEvents(2 * kStep, 3 * kStep);
    b.CheckSounds({{"noodles_slide", 0.65}, {"applause", 9.9}}, muted, 2 * kStep, true);
    if (!muted) {
        // The pour's voice-over and the next button's.
        ASSERT_EQ(b.sounds().count("voice over"), 1u);
        const std::vector<double>& voices = b.sounds().at("voice over");
        ASSERT_EQ(voices.size(), 2u);
        EXPECT_NEAR(voices[0], 0.65, 2 * kStep);
        EXPECT_NEAR(voices[1], 9.9, 2 * kStep);
        EXPECT_EQ(b.sounds().size(), 3u);
    }
    ExpectNear(Pot().transform()->position(), potHome);
    EXPECT_EQ(s.settingsButton->storedNextScene(), variant.next);
    EXPECT_TRUE(game::Constants::showAdOnLoad);
}

INSTANTIATE_TEST_SUITE_P(BothDishes, NoodlesStrainingRun, support::VariantsLoudAndMuted(kVariants),
                         support::VariantSoundName);

// Before the strainer is in, the pot cannot be carried at all.
TEST_F(NoodlesStrainingTest, ThePotWaitsForTheStrainer) {
    Open();
    const Vec3 home = Pot().transform()->position();
    Played();
    Drag("Noodles", "Bowl");
    h.Advance(1);
    EXPECT_FALSE(Station().addingIng());
    EXPECT_TRUE(NoodlesInPot()->activeSelf());
    EXPECT_FALSE(Station().noodlesInBowl->activeInHierarchy());
    ExpectNear(Pot().transform()->position(), home);
    EXPECT_TRUE(Played().empty());
}

// The strainer let go beside the bowl goes home with the drop sound, and no hint comes back.
TEST_F(NoodlesStrainingTest, TheStrainerBesideTheBowlGoesHomeWithoutAHint) {
    Open();
    const Vec3 home = Strainer().transform()->position();
    DropAway("Strainer", 300, 650);
    h.Frame();
    ExpectNear(Strainer().transform()->position(), home);
    EXPECT_TRUE(Strainer().canDrag);
    EXPECT_FALSE(Station().strainerInBowl->activeSelf());
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(3);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(Pot().canDrag);
}

// A second touch of the bowl while the pot pours, or while the noodles drain, starts nothing.
TEST_F(NoodlesStrainingTest, ASecondTouchChangesNothing) {
    Open();
    StrainerIn();
    ASSERT_TRUE(h.AdvanceUntil([&] { return Pot().canDrag; }, 1));
    const double put = CarryOnto(
        "Noodles", "Bowl", [&] { return Station().addingIng(); }, true);
    ASSERT_GE(put, 0);
    Played();
    for (double at : {0.3, 2.0}) {
        AdvanceTo(put + at);
        Station().gameObject()->SendMessage(
            "ItemOnTriggerEnter", engine::Value(static_cast<engine::Object*>(Station().bowl->gameObject())));
    }
    AdvanceTo(put + 5);
    auto played = Played();
    EXPECT_EQ(played["noodles_slide"], 1);
    EXPECT_EQ(played["voice over"], 1);
    EXPECT_NEAR(Station().progressBarFiller->transform()->localPosition().x, -360 * (1 - (5 - 1.15) / 8), 2);
    AdvanceTo(put + 9.9 + 2 * kStep);
    EXPECT_EQ(Played()["applause"], 1);
}

}  // namespace
