// The ingredients station on the simulated clock: the vegetables in any order and the spice
// shelf after the third, loud and muted; the seasonings with this station's values; the spoon
// going to the stirring, and the stirring choosing the next station by the dish; a vegetable
// that misses the bowl; pausing while one is held.
#include "game/stations/dumplings_rolls/dumpling_ingredients_scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "game/stations/common/mixing_scene.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::DumplingIngredientsScene;
using game::Item;
using game::MixingScene;

using Order = std::array<const char*, 3>;

struct IngredientsTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Ingredients Scene", muted, 0.6); }

    DumplingIngredientsScene& Station() {
        return *h.Find("SceneManager")->GetComponent<DumplingIngredientsScene>();
    }
    MixingScene& Mixing() { return *h.Find("Mixing Script")->GetComponent<MixingScene>(); }
    Item& Shelved(const char* name) { return *h.Find(name)->GetComponent<Item>(); }
    GameObject* InBowl(const std::string& vegetable) { return h.Find("Canvas/Bowl/Contents/" + vegetable + " In Bowl"); }
    float Alpha(const char* layer) {
        return h.Find(std::string("Canvas/Bowl/Contents/") + layer)->GetComponent<engine::Image>()->color.a;
    }
    float ShelfX() { return Station().spices->transform()->localPosition().x; }

    // Held onto the bowl until the station takes it, then let go.
    double Put(const std::string& item, const std::function<bool()>& taken) {
        const double at = CarryOnto(item, "Bowl", taken, true);
        EXPECT_GE(at, 0) << item << " was not taken by the bowl";
        return at;
    }
    double PutVegetable(const std::string& name) {
        return Put(name, [this, name] { return InBowl(name)->activeSelf(); });
    }
    double PutSeasoning(const std::string& name) {
        const int before = Station().count();
        return Put(name, [this, before] {
            return Station().puttingSeasoning() || Station().count() > before;
        });
    }
    void PutVegetables(const Order& order = {"Garlic", "Cabbage", "Onion"}) {
        for (const char* v : order) PutVegetable(v);
    }
    // Everything up to the spoon in place and the stirring in charge.
    void SeasonAll() {
        PutVegetables();
        ASSERT_TRUE(h.AdvanceUntil([&] { return Shelved("Salt").canDrag; }, 3));
        PutSeasoning("Salt");
        ASSERT_TRUE(h.AdvanceUntil([&] { return Shelved("Pepper").canDrag; }, 3));
        PutSeasoning("Pepper");
        ASSERT_TRUE(h.AdvanceUntil([&] { return Shelved("Soya Sauce").canDrag; }, 3));
        PutSeasoning("Soya Sauce");
        ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Mixing Script")->activeSelf(); }, 8));
    }
    // Holds the spoon in the bowl and moves it about for `seconds` (or until `stop`), then lets go.
    void Stir(double seconds, const std::function<bool()>& stop = {}) {
        const engine::Vec2 bowl = engine::Camera::WorldToScreenPoint(Station().bowl->position());
        float x = 0, y = 0;
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf("Spoon", x, y, why)) << why;
        h.driver().Press(x, y);
        const double end = h.now() + seconds;
        for (int i = 0; h.now() < end && !(stop && stop()); ++i) {
            const float a = i * 0.3f;
            h.driver().Move(bowl.x + 50 * std::cos(a), bowl.y + 30 + 20 * std::sin(a));
            if (Mixing().inVessel()) stirredFor += kStep;
        }
        h.driver().Release();
    }
    // Seconds the spoon has been moved in the bowl so far.
    double stirred() const { return stirredFor; }
    double stirredFor = 0;
};

// ---- vegetables, seasonings and the hand-off, loud and muted, in three orders

struct IngredientsRun : IngredientsTest, testing::WithParamInterface<bool> {};

TEST_P(IngredientsRun, VegetablesInAnyOrderThenTheSpices) {
    const bool muted = GetParam();
    const Order orders[] = {{"Garlic", "Cabbage", "Onion"}, {"Onion", "Garlic", "Cabbage"}, {"Cabbage", "Onion", "Garlic"}};
    const std::map<std::string, std::string> sounds = {
        {"Garlic", "veg_garlic"}, {"Cabbage", "veg_cabbage"}, {"Onion", "veg_onion"}};
    for (const Order& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << ", " << order[1] << ", " << order[2]);
        Open(muted);
        DumplingIngredientsScene& s = Station();
        auto heard = [&](std::map<std::string, int> expected) {
            if (muted) expected.clear();
            EXPECT_EQ(Played(), expected);
        };
        // The hint from the first vegetable's place to the bowl; all three can be taken.
        EXPECT_TRUE(Hint().isShowingHelp);
        ExpectNear(HintPoint("helpStartPos"), Shelved("Garlic").transform()->position() + DumplingIngredientsScene::kHintFromOffset);
        const Vec3 bowl = s.bowl->position();
        ExpectNear(HintPoint("helpEndPos"), {bowl.x - 0.5f, bowl.y, bowl.z});
        for (const char* v : {"Garlic", "Cabbage", "Onion"}) EXPECT_TRUE(Shelved(v).canDrag) << v;
        const float shelfStart = ShelfX();
        EXPECT_GT(shelfStart, 0);

        for (int i = 0; i < 3; ++i) {
            const std::string v = order[i];
            GameObject* shelved = h.Find(v);
            PutVegetable(v);
            EXPECT_FALSE(shelved->activeSelf()) << v;
            EXPECT_TRUE(InBowl(v)->activeSelf()) << v;
            EXPECT_FALSE(s.blocker->activeSelf()) << v;
            EXPECT_EQ(s.count(), i + 1);
            heard({{"pick", 1}, {sounds.at(v), 1}, {"voice over", 1}});
            if (i < 2) {
                h.Advance(1.5);
                EXPECT_NEAR(ShelfX(), shelfStart, kTol) << "the spices came before the third vegetable";
                EXPECT_TRUE(s.helpOnRelease());
            }
        }

        // The third brings the shelf: its sound after 1 s, in place 0.75 s later, the salt first.
        support::Timeline t(h, h.now());
        t.Expect("shelf moving", [&] { return ShelfX() < shelfStart - kTol; }, 1);
        t.Expect("shelf in", [&] { return std::fabs(ShelfX()) < 1e-3f; }, 1.75);
        t.Expect("salt offered", [&] { return Shelved("Salt").canDrag; }, 1.75);
        t.RunUntil(2.3);
        t.CheckEvents(kStep, 2 * kStep);
        t.CheckSounds({{"slide_in", 1}}, muted, 2 * kStep);
        EXPECT_FALSE(Shelved("Pepper").canDrag);
        EXPECT_FALSE(Shelved("Soya Sauce").canDrag);
        ExpectNear(HintPoint("helpStartPos"), Shelved("Salt").transform()->position() + DumplingIngredientsScene::kHintFromOffset);
    }
}

TEST_P(IngredientsRun, SeasoningsAndTheSpoonHandOff) {
    const bool muted = GetParam();
    Open(muted);
    DumplingIngredientsScene& s = Station();
    PutVegetables();
    ASSERT_TRUE(h.AdvanceUntil([&] { return Shelved("Salt").canDrag; }, 3));
    Played();

    // Salt: no more hints on release from now on; the layer shows; 2.7 s later the pepper.
    const double salt = PutSeasoning("Salt");
    EXPECT_FALSE(s.helpOnRelease());
    AdvanceTo(salt + 2.7 + 2 * kStep);
    EXPECT_NEAR(Alpha("Salt Layer"), 1, kTol);
    EXPECT_NEAR(Alpha("Pepper Layer"), 0, kTol);
    EXPECT_TRUE(Shelved("Pepper").canDrag);
    EXPECT_EQ(s.count(), 4);
    const double pepper = PutSeasoning("Pepper");
    AdvanceTo(pepper + 2.7 + 2 * kStep);
    EXPECT_NEAR(Alpha("Pepper Layer"), 1, kTol);
    EXPECT_TRUE(Shelved("Soya Sauce").canDrag);

    // The sauce pours from above the bowl and the layer grows to full size.
    const double sauce = PutSeasoning("Soya Sauce");
    GameObject* bottle = h.Find("Soya Sauce");
    EXPECT_EQ(bottle->transform()->parent(), s.bowl.get());
    ExpectNear(bottle->transform()->localPosition(), {162, 232, 0});
    AdvanceTo(sauce + 5.0 + 2 * kStep);
    ExpectNear(s.soyaSauce->transform()->localScale(), {1, 1, 1});
    EXPECT_EQ(s.count(), 6);

    // The hand-off: the shelf out, the spoon in, the stirring in charge.
    const double handOff = h.now();
    ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Mixing Script")->activeSelf(); }, 2.5));
    EXPECT_NEAR(h.now() - handOff, 1.9, 3 * kStep);
    EXPECT_NEAR(ShelfX(), 686, kTol);
    EXPECT_NEAR(s.spoon->transform()->localPosition().x, 10, kTol);
    EXPECT_FALSE(s.allIngredients->activeSelf());
    EXPECT_FALSE(h.Find("SceneManager")->activeSelf());
    h.Frame();
    EXPECT_EQ(s.spoon->GetComponent<Item>()->sceneManagerObject(), h.Find("Mixing Script"));
    EXPECT_TRUE(Mixing().mixture->gameObject()->activeSelf());
    auto played = Played();
    if (muted) {
        EXPECT_TRUE(played.empty());
    } else {
        EXPECT_EQ(played["shake"], 4);  // twice a shaker
        EXPECT_EQ(played["sauce_pour"], 1);
        EXPECT_EQ(played["slide_out"], 1);
        EXPECT_EQ(played["slide_in"], 1);
        EXPECT_EQ(played["voice over"], 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, IngredientsRun, support::LoudAndMuted(), support::SoundName);

// ---- the stirring and where it leads

// The filling is ready after 0.85 + 2 x 1.5 s of stirring in the bowl; 2.5 s later the next
// button leads on by the dish stored at the table.
TEST_F(IngredientsTest, TheStirringLeadsOnByTheDish) {
    const std::pair<const char*, const char*> dishes[] = {
        {"Dumplings", "Dumpling Making Scene"},
        {"Rolls", "Spring Rolls Making Scene"},
        {"", "Dumpling Making Scene"},
    };
    for (const auto& [dish, next] : dishes) {
        SCOPED_TRACE(dish);
        game::StoredKeys::scene.Write(dish);
        Open();
        SeasonAll();
        stirredFor = 0;
        h.Advance(1.2);
        Stir(3.5);
        EXPECT_FALSE(Mixing().done());
        EXPECT_EQ(Mixing().picture(), 3);
        // The spoon rests in the bowl after its first stir, even let go.
        EXPECT_EQ(Station().spoon->transform()->parent(), Station().bowl.get());
        Stir(1, [&] { return Mixing().done(); });
        ASSERT_TRUE(Mixing().done());
        // Each picture waits for the tick after its 1.5 s, a frame more each time.
        EXPECT_NEAR(stirred(), 0.85 + 2 * 1.5, 4 * kStep);
        EXPECT_EQ(Mixing().picture(), 4);
        EXPECT_FALSE(Station().spoon->activeSelf());
        EXPECT_TRUE(h.Find("Final Particles")->activeSelf());
        EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
        GameObject* nextButton = h.Find("Next Button");
        h.Advance(2.5 - 2 * kStep);
        EXPECT_FALSE(nextButton->activeSelf());
        h.Advance(3 * kStep);
        EXPECT_TRUE(nextButton->activeSelf());
        EXPECT_EQ(Mixing().settingsButton->storedNextScene(), next);
    }
}

// ---- what misses

// A vegetable let go away from the bowl goes back to its shelf place with the drop sound, and
// the first hint shows again a second later.
TEST_F(IngredientsTest, AVegetableBesideTheBowlGoesBack) {
    Open();
    h.Advance(1);
    const Vec3 home = Shelved("Onion").transform()->position();
    const Vec3 hintFrom = HintPoint("helpStartPos");
    HoldAway("Onion", 900, 120);
    EXPECT_TRUE(Station().blocker->activeSelf());
    Played();
    h.driver().Release();
    h.Frame();
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"drop", 1}}));
    EXPECT_FALSE(Station().blocker->activeSelf());
    ExpectNear(Shelved("Onion").transform()->position(), home);
    EXPECT_FALSE(InBowl("Onion")->activeSelf());
    EXPECT_EQ(Station().count(), 0);
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.3);
    EXPECT_TRUE(HintShown());
    ExpectNear(HintPoint("helpStartPos"), hintFrom);
}

// Pausing with a vegetable in the finger puts it back on the shelf.
TEST_F(IngredientsTest, PausingPutsAHeldVegetableBack) {
    Open();
    const Vec3 home = Shelved("Cabbage").transform()->position();
    HoldAway("Cabbage", 900, 120);
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    ExpectNear(Shelved("Cabbage").transform()->position(), home);
    h.driver().Release();
    PutVegetables();
    EXPECT_EQ(Station().count(), 3);
}

}  // namespace
