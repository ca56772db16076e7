// The soup making station on the simulated clock: the pour, the ingredients in pairs, the
// seasoning and the boil up to the slurry panel; the slurry poured and the soup thickening to
// the turn-off, loud and muted; the guard, an unknown ingredient, the boil's volume around the
// panel, the two boiling loops, the blocker where the player must touch, and the next scene by
// the stored dish.
#include "game/stations/noodles_soup/soup_making_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "game/stations/noodles_soup/slurry_making_scene.h"
#include "tests/game/stations/noodles_soup/soup_test.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::SoupMakingScene;
using soup::kPotSpoon;
using soup::SoupTest;

// The parameter is true for the muted runs, which go through the same steps at the same times. The
// two tests split the station at the slurry panel: the first ends as it opens, the second hurries
// there with helpers and goes on to the next button.
struct SoupRun : SoupTest, testing::WithParamInterface<bool> {};

TEST_P(SoupRun, TheWaterTheIngredientsInPairsAndTheBoilToThePanel) {
    const bool muted = GetParam();
    Open(muted);
    SoupMakingScene& s = Station();
    ExpectNear(Hint().transform()->position(), h.Find("Power Button")->transform()->position() + SoupMakingScene::kPowerHandOffset);
    // The jug is locked while the hint's hand points at the power button, so the stove comes
    // before the water.
    EXPECT_FALSE(ItemOf("Water Jug").canDrag);

    // The pour: the jug tips at once over the pot and goes home; the first pair comes in.
    const double poured = PourWater();
    // A negative time means that the pour never began, and the timeline below would have no valid
    // zero.
    ASSERT_GE(poured, 0);
    ExpectNear(ItemOf("Water Jug").transform()->localPosition(), SoupMakingScene::kPourPosition);
    // The mask sits on the pot just for the pour: it is there as the jug tips and gone at 5.9 s,
    // 0.75 s after the water has reached its full level.
    EXPECT_TRUE(s.pot->GetComponent<engine::Mask>() != nullptr);
    Played();
    support::Timeline t(h, poured);
    t.Expect("pot full", [&] { return std::fabs(s.waterInPot->transform()->localPosition().y - SoupMakingScene::kFullLevel) < 1e-3f; }, 5.15);
    // The component is looked up anew at each poll, because its absence is the event awaited.
    t.Expect("mask gone", [&] { return s.pot->GetComponent<engine::Mask>() == nullptr; }, 5.9);
    t.Expect("first of the pair offered", [&] { return ItemOf("Chicken").canDrag; }, 7.65);
    t.RunUntil(7.8);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"water_pour", 1.65}, {"voice over", 5.9}, {"slide_out", 6.8}, {"slide_in", 7.1}}, muted, 2 * kStep);
    EXPECT_NEAR(ItemOf("Chicken").transform()->localPosition().x, SoupMakingScene::kFirstOfPairX, kTol);
    EXPECT_NEAR(ItemOf("Onions").transform()->localPosition().x, SoupMakingScene::kSecondOfPairX, kTol);
    EXPECT_FALSE(ItemOf("Onions").canDrag) << "the second of a pair waits for the first";
    EXPECT_FALSE(Blocked());

    // The first tips into the pot; 0.8 s later the second is offered; then the pair leaves and
    // the next pair is in 2.5 s after that.
    const double chicken = CarryOnto("Chicken", "Pot", [&] { return s.addingIng(); }, true);
    ASSERT_GE(chicken, 0);
    EXPECT_FALSE(ItemOf("Chicken").canDrag);
    Played();
    support::Timeline c(h, chicken);
    c.Expect("chicken in the pot", [&] { return s.chicken->activeSelf(); }, 0.65);
    // The third child is the food lying in the ingredient's bowl. It disappears at the same moment
    // as the chicken in the pot appears, so the food is not seen in both places.
    c.Expect("bowl emptied", [&] { return !ItemOf("Chicken").transform()->GetChild(2)->gameObject()->activeSelf(); }, 0.65);
    c.Expect("second offered", [&] { return ItemOf("Onions").canDrag; }, 0.8);
    c.RunUntil(0.9);
    c.CheckEvents(2 * kStep, 2 * kStep);
    c.CheckSounds({{"plop", 0.65}, {"voice over", 0.65}}, muted, 2 * kStep);
    const double onions = CarryOnto("Onions", "Pot", [&] { return s.addingIng(); }, true);
    // Times now run from the second ingredient's contact. The next pair is expected at 0.8 + 2.5 =
    // 3.3 s, and the old one must be out of sight by 0.8 + 1.25 = 2.05 s.
    support::Timeline o(h, onions);
    o.Expect("next pair offered", [&] { return ItemOf("Carrots").canDrag; }, 0.8 + 2.5);
    o.Expect("pair gone", [&] {
        // Each beyond the edge it came from.
        return ItemOf("Chicken").transform()->localPosition().x > 400 && ItemOf("Onions").transform()->localPosition().x < -1000;
    }, 0.8 + 1.25);
    o.RunUntil(3.5);
    o.CheckEvents(2 * kStep, 3 * kStep);
    EXPECT_EQ(s.ingredientNumber(), 2);
    Put("Carrots", "Pot", [&] { return s.addingIng(); });
    const double cabbage = Put("Cabbage", "Pot", [&] { return s.addingIng(); });
    // An ingredient shows in the pot 0.65 s after its contact, so 0.7 s is just enough for the
    // cabbage as well.
    h.Advance(0.7);
    for (GameObject* in : {s.chicken.get(), s.onions.get(), s.carrots.get(), s.cabbage.get()}) EXPECT_TRUE(in->activeSelf());

    // The shelf 1.5 s after the last one, in after 1 s more, sliding 0.75 s.
    support::Timeline sh(h, cabbage);
    sh.Expect("salt offered", [&] { return ItemOf("Salt").canDrag; }, 0.8 + 1.5 + 1.75);
    sh.RunUntil(4.2);
    sh.CheckEvents(2 * kStep, 3 * kStep);

    // Salt and pepper show on the soup, the sauce fades in; the boil runs 8 s, puffing every 5 s.
    Season();
    EXPECT_FLOAT_EQ(Alpha(s.salt), 1);
    EXPECT_FLOAT_EQ(Alpha(s.pepper), 1);
    // The boil is timed from the moment the sauce is fully visible. The bar follows 0.75 s later,
    // and the 8 s of boiling put the panel at 8.75 s.
    ASSERT_TRUE(h.AdvanceUntil([&] { return Alpha(s.soyaSauce) >= 1; }, 5));
    const double sauced = h.now();
    Played();
    support::Timeline b(h, sauced);
    b.Expect("bar shown", [&] { return s.progressBar->activeSelf(); }, 0.75);
    b.Expect("first puff", [&] { return Alpha(s.smoke) > 0.01f; }, 1.75);
    b.Expect("panel", [&] { return h.Find("Slurry Making")->activeSelf(); }, 8.75);
    b.RunUntil(8.9);
    b.CheckEvents(2 * kStep, 3 * kStep);
    b.CheckSounds({{"boiling_loop", 0.75}, {"slide_out", 0.45}}, muted, 2 * kStep, true);
    // The soup's controller is switched off, not destroyed, so its fields may still be read
    // through s, and its boiling source plays on without it.
    EXPECT_FALSE(s.gameObject()->activeSelf());
    ASSERT_NE(s.heatingSource(), nullptr);
    EXPECT_FLOAT_EQ(s.heatingSource()->volume, 0.2f) << "the boil goes on softly under the panel";
    EXPECT_FALSE(Blocked());
}

TEST_P(SoupRun, TheSlurryPouredTheSoupThickensAndTheStoveGoesOff) {
    const bool muted = GetParam();
    // An empty stored dish leads to "Soup Eat Scene", which the last check relies on; a value left
    // from another test could lead elsewhere.
    game::StoredKeys::noodles.Write("");
    Open(muted);
    SoupMakingScene& s = Station();
    ToThePanel();
    MakeTheSlurry();
    EXPECT_FLOAT_EQ(s.heatingSource()->volume, 1) << "back to a full boil";
    // The slurry bowl reports to the soup's controller again, so its contact with the pot is
    // handled here and not by the closed panel.
    EXPECT_EQ(ItemOf("Slurry").sceneManagerObject(), s.gameObject());
    // heatingSource() returns another source once the soup thickens, so the first one must be kept
    // now to be checked later.
    engine::AudioSource* firstBoil = s.heatingSource();

    const double taken = PourTheSlurry();
    ASSERT_GE(taken, 0);
    // The pour is played by a separate bowl. The draggable one stays hidden meanwhile and comes
    // back at 5.2 s.
    EXPECT_FALSE(ItemOf("Slurry").gameObject()->activeSelf());
    EXPECT_TRUE(s.slurryBowlPouring->gameObject()->activeSelf());
    Played();
    support::Timeline t(h, taken);
    t.Expect("soup clouded", [&] { return Alpha(s.slurry) >= 1; }, 4);
    t.Expect("bowl back", [&] { return ItemOf("Slurry").gameObject()->activeSelf(); }, 5.2);
    t.Expect("spoon offered", [&] { return PotSpoon().canDrag; }, 6.95);
    t.Expect("soup thickening", [&] { return Alpha(s.soup) > 0.01f; }, 7.5);
    t.Expect("power button armed", [&] { return PowerButton().enabled(); }, 15.45);
    // The run pauses just after the spoon is offered at 6.95 s, so the player's part can be played
    // in the middle of the same timeline; later times still count from the slurry's contact.
    t.RunUntil(7.0);
    EXPECT_FALSE(Blocked()) << "the spoon must be free to take";
    // Stirring only changes the spoon's picture; the soup is done 8 s on whatever happens.
    ASSERT_GE(CarryOnto(kPotSpoon, "Pot", [&] { return s.addingIng(); }), 0);
    EXPECT_EQ(s.spoonImage->sprite.path(), "sprites/kitchen/spoon_in_soup");
    t.RunUntil(15.6);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"slurry_drip", 1}, {"voice over", 5.2}, {"slide_out", 6.1}, {"slide_in", 6.2}, {"boiling_loop", 7.45}},
                  muted, 2 * kStep, true);
    EXPECT_NE(s.heatingSource(), firstBoil) << "a second boiling loop";
    // In the muted run the source exists but does not play, hence the comparison with !muted
    // instead of a plain true.
    EXPECT_EQ(firstBoil->isPlaying(), !muted) << "the first keeps playing";
    EXPECT_FALSE(PotSpoon().canDrag);
    EXPECT_FALSE(PotSpoon().isHoldingItem) << "the spoon goes home when the soup is done";
    EXPECT_FALSE(Blocked()) << "a spoon held to the end sends no release; the button must stay reachable";
    EXPECT_FALSE(s.progressBar->activeSelf());
    // The pointer has been down since the spoon was picked up; it must come up before it can tap
    // the button.
    h.driver().Release();

    // The turn-off stops both loops; particles at 2 s, the next button at 4.5 s.
    ASSERT_TRUE(Tap("Power Button"));
    const double off = h.now();
    // Both sources are checked, because the station has moved on to the second and the first would
    // otherwise boil on after the stove is off.
    EXPECT_FALSE(firstBoil->isPlaying());
    EXPECT_FALSE(s.heatingSource()->isPlaying());
    support::Timeline e(h, off);
    e.Expect("particles", [&] { return s.finalParticles->activeSelf(); }, 2);
    // The button is looked up at each poll and tested for null first, as the search may find
    // nothing until it is shown.
    e.Expect("next button", [&] { return h.Find("Next Button") && h.Find("Next Button")->activeInHierarchy(); }, 4.5);
    e.RunUntil(4.7);
    e.CheckEvents(2 * kStep, 2 * kStep);
    EXPECT_EQ(h.Find("Settings Button")->GetComponent<game::SettingsButton>()->storedNextScene(), "Soup Eat Scene");
}

INSTANTIATE_TEST_SUITE_P(Sound, SoupRun, support::LoudAndMuted(), support::SoundName);

TEST_F(SoupTest, ASecondTouchWhileAnIngredientGoesInChangesNothing) {
    Open();
    PourWater();
    const double at = Put("Chicken", "Pot", [&] { return Station().addingIng(); });
    ASSERT_GE(at, 0);
    h.Advance(0.2);
    // The extra contacts come 0.2 s after the first, while the chicken is still tipping and before
    // it lands at 0.65 s. Had they been accepted, the count would pass 1 or a second plop would
    // sound.
    Station().ItemOnTriggerEnter(Station().pot);
    Station().ItemOnTriggerEnter(Station().pot);
    h.Advance(1);
    EXPECT_EQ(Station().ingredientNumber(), 1);
    EXPECT_EQ(Played()["plop"], 1);
}

TEST_F(SoupTest, AnIngredientOfAnotherNameIsTippedInAndShowsNothing) {
    Open();
    // The name decides which picture appears in the pot. Renaming the third ingredient before play
    // leaves it without a match, while its turn in the order is unchanged.
    h.Find("Carrots")->SetName("Peas");
    PourWater();
    Put("Chicken", "Pot", [&] { return Station().addingIng(); });
    Put("Onions", "Pot", [&] { return Station().addingIng(); });
    Put("Peas", "Pot", [&] { return Station().addingIng(); });
    h.Advance(1);
    EXPECT_EQ(Station().ingredientNumber(), 3);
    EXPECT_FALSE(Station().carrots->activeSelf());
    EXPECT_FALSE(ItemOf("Peas").transform()->GetChild(2)->gameObject()->activeSelf()) << "its bowl is emptied all the same";
    // The count moved on to 3 in spite of the unknown name, so the last ingredient is still
    // offered and the station does not get stuck.
    EXPECT_TRUE(ItemOf("Cabbage").canDrag);
}

// Both bowls of a pair: the second rests to the pot's side, so a touch lifts it rather than
// tipping it in.
TEST_F(SoupTest, AnIngredientLetGoAwayFromThePotComesBackWithoutAHint) {
    struct Case {
        const char* name;
        const char* before;  // put in first
        float home;
    };
    const Case cases[] = {{"Chicken", nullptr, SoupMakingScene::kFirstOfPairX},
                          {"Onions", "Chicken", SoupMakingScene::kSecondOfPairX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        PourWater();
        if (c.before) {
            ASSERT_GE(Put(c.before, "Pot", [&] { return Station().addingIng(); }), 0);
        }
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(c.name).canDrag; }, 10));
        Played();  // from here on
        HoldAway(c.name, 640, 650);
        EXPECT_TRUE(Blocked()) << "nothing else while one is held";
        h.driver().Release();
        h.Frame();
        EXPECT_FALSE(Blocked());
        EXPECT_EQ(Played()["drop"], 1);
        EXPECT_EQ(Station().ingredientNumber(), c.before ? 1 : 0) << "not tipped in";
        // The jug's prop lock ended the hints on release for the rest of the station.
        h.Advance(1.1);
        EXPECT_FALSE(HintShown());
        EXPECT_TRUE(ItemOf(c.name).canDrag);
        EXPECT_NEAR(ItemOf(c.name).transform()->localPosition().x, c.home, kTol);
    }
}

// Pairs of the stored dish and the scene expected after it.
struct NextByNoodles : SoupTest, testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NextByNoodles, TheStoredDishChoosesTheNextScene) {
    const auto& [noodles, scene] = GetParam();
    game::StoredKeys::noodles.Write(noodles);
    Open();
    // Called directly, since the choice of scene depends on the stored dish and not on the
    // cooking. The key is written before the scene opens, so it holds whenever the station reads
    // it.
    Station().ShowNextButton();
    EXPECT_EQ(h.Find("Settings Button")->GetComponent<game::SettingsButton>()->storedNextScene(), scene);
}

// "Soup" alone of the three leads to the noodles' scene; the empty value and "Egg" stand for no
// dish and for another one. GoogleTest does not accept an empty test name, so the empty dish is
// called "Empty".
INSTANTIATE_TEST_SUITE_P(Dishes, NextByNoodles,
                         testing::Values(std::pair{"Soup", "Soup Noodles Eating Scene"}, std::pair{"", "Soup Eat Scene"},
                                         std::pair{"Egg", "Soup Eat Scene"}),
                         [](const auto& i) { return std::string(*i.param.first ? i.param.first : "Empty"); });

}  // namespace
