// The rice making station on the simulated clock: the stove and the rice, the vegetables in
// pairs from the sides and the spice shelf after the last, loud and muted; the seasonings with
// this station's values and the spoon going to the stirring, which leads to the rice's eating;
// a second trigger while a vegetable goes in, a vegetable of another name, and fewer vegetables
// than two full pairs.
#include "game/stations/rice_chicken/rice_making_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"
#include "game/stations/common/mixing_scene.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::MixingScene;
using game::RiceMakingScene;

struct RiceTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Rice Making Scene", muted, 0.6); }

    RiceMakingScene& Station() { return *h.Find("SceneManager")->GetComponent<RiceMakingScene>(); }
    MixingScene& Mixing() { return *h.Find("Mixing Script")->GetComponent<MixingScene>(); }
    Item& ItemOf(const char* name) { return *h.Find(name)->GetComponent<Item>(); }
    GameObject* InPan(const std::string& vegetable) { return h.Find("Canvas/Pan/Contents/" + vegetable + " In Pan"); }
    float EntryX(int i) { return Station().ingredients[i]->transform()->localPosition().x; }
    float Alpha(GameObject* go) { return go->GetComponent<engine::Image>()->color.a; }
    float ShelfX() { return Station().spices->transform()->localPosition().x; }

    // Held onto the pan until the station takes it, then let go.
    double Put(const std::string& item, const std::function<bool()>& taken) {
        const double at = CarryOnto(item, "Pan", taken, true);
        EXPECT_GE(at, 0) << item << " was not taken by the pan";
        return at;
    }
    double PutRice() {
        Tap("Power Button");
        return Put("Rice Bowl", [this] { return Station().riceInPan->activeSelf(); });
    }
    double PutVegetable(const std::string& name) {
        GameObject* go = h.Find(name);
        return Put(name, [go] { return !go->activeSelf(); });
    }
    double PutSeasoning(const std::string& name) {
        const int before = Station().count();
        return Put(name, [this, before] { return Station().addingIng() || Station().count() > before; });
    }
    // Each entry once it is offered, then into the pan.
    void PutVegetables(std::initializer_list<const char*> names = {"Garlic", "Cabbage", "Onions", "Carrots"}) {
        for (const char* v : names) {
            ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(v).canDrag; }, 3)) << v << " was never offered";
            PutVegetable(v);
        }
    }
    void SeasonAll() {
        for (const char* s : {"Salt", "Pepper", "Soya Sauce"}) {
            ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(s).canDrag; }, 6)) << s << " was never offered";
            PutSeasoning(s);
        }
        ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Mixing Script")->activeSelf(); }, 8));
    }
    // Holds the spoon in the pan and moves it about until `stop` (or `seconds`), then lets go.
    void Stir(double seconds, const std::function<bool()>& stop = {}) {
        const engine::Vec2 pan = engine::Camera::WorldToScreenPoint(Station().pan->position());
        float x = 0, y = 0;
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf("Spoon", x, y, why)) << why;
        h.driver().Press(x, y);
        const double end = h.now() + seconds;
        for (int i = 0; h.now() < end && !(stop && stop()); ++i) {
            const float a = i * 0.3f;
            h.driver().Move(pan.x - 40 + 50 * std::cos(a), pan.y + 30 + 15 * std::sin(a));
        }
        h.driver().Release();
    }
};

struct RiceRun : RiceTest, testing::WithParamInterface<bool> {};

// ---- the stove, the rice and the first pair

TEST_P(RiceRun, TheStoveThenTheRiceThenTheFirstPairComesIn) {
    const bool muted = GetParam();
    Open(muted);
    RiceMakingScene& s = Station();
    // The hand blinks at the power button; the rice waits for the stove.
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectNear(Hint().transform()->position(), s.powerButton->transform()->position() + Vec3{-0.4f, -0.35f, 0});
    EXPECT_FALSE(s.riceBowl->canDrag);
    const float garlicStart = EntryX(0), cabbageStart = EntryX(1);

    Tap("Power Button");
    const std::map<std::string, int> switched = {{"switch", 1}, {"stove_loop", 1}};
    const std::map<std::string, int> none;
    EXPECT_EQ(Played(), muted ? none : switched);
    EXPECT_EQ(SpriteOf("Power Button"), "sprites/ui/power_button_on");
    EXPECT_FALSE(s.powerButton->gameObject()->GetComponent<engine::Button>()->enabled());
    EXPECT_TRUE(s.riceBowl->canDrag);
    h.Advance(1.5 + 2 * kStep);
    ExpectNear(HintPoint("helpStartPos"), s.riceBowl->transform()->position() + Vec3{-0.6f, -0.85f, 0});
    ExpectNear(HintPoint("helpEndPos"), s.pan->position() + Vec3{-1, -0.25f, 0});

    // Taken at once: the bowl is gone, the rice in the pan, and the guard already clear.
    const double at = Put("Rice Bowl", [&] { return s.riceInPan->activeSelf(); });
    EXPECT_FALSE(s.addingIng());
    h.Frame();
    EXPECT_FALSE(h.Exists("Rice Bowl"));
    auto played = Played();
    EXPECT_EQ(played["rice_pour"], muted ? 0 : 1);
    EXPECT_EQ(played["voice over"], muted ? 0 : 1);

    // The first pair slides in from both sides; the garlic is offered, the cabbage waits.
    support::Timeline t(h, at);
    t.Expect("garlic moving", [&] { return EntryX(0) < garlicStart - kTol; }, 0.5);
    t.Expect("cabbage moving", [&] { return EntryX(1) > cabbageStart + kTol; }, 0.5);
    t.Expect("garlic in", [&] { return std::fabs(EntryX(0) - RiceMakingScene::kFirstInX) < 1e-3f; }, 1.25);
    t.Expect("cabbage in", [&] { return std::fabs(EntryX(1) - RiceMakingScene::kSecondInX) < 1e-3f; }, 1.25);
    t.Expect("garlic offered", [&] { return ItemOf("Garlic").canDrag; }, 1.25);
    t.RunUntil(1.8);
    t.CheckEvents(kStep, 2 * kStep);
    t.CheckSounds({{"slide_in", 0.7}}, muted, 2 * kStep);
    EXPECT_FALSE(ItemOf("Cabbage").canDrag);
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectNear(HintPoint("helpStartPos"), s.ingredients[0]->transform()->position() + RiceMakingScene::kHintFromOffset);
    const Vec3 pan = s.pan->position();
    ExpectNear(HintPoint("helpEndPos"), {pan.x - 0.5f, pan.y, pan.z});
}

// ---- the vegetables in pairs, then the spice shelf

TEST_P(RiceRun, VegetablesGoInAPairAtATimeThenTheShelfComes) {
    const bool muted = GetParam();
    Open(muted);
    RiceMakingScene& s = Station();
    PutRice();
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Garlic").canDrag; }, 2));
    Played();
    const float onionsStart = EntryX(2), carrotsStart = EntryX(3);

    // Garlic: gone from the finger into the pan; 0.15 s later the cabbage, already in view.
    const double garlic = PutVegetable("Garlic");
    EXPECT_TRUE(InPan("Garlic")->activeSelf());
    EXPECT_FALSE(s.helpOnRelease());
    AdvanceTo(garlic + 0.15 - kStep);
    EXPECT_FALSE(ItemOf("Cabbage").canDrag);
    AdvanceTo(garlic + 0.15 + kStep);
    EXPECT_TRUE(ItemOf("Cabbage").canDrag);
    EXPECT_EQ(s.offered(), 1);
    EXPECT_NEAR(EntryX(2), onionsStart, kTol) << "the next pair came before the first was used";
    EXPECT_NEAR(EntryX(3), carrotsStart, kTol) << "the next pair came before the first was used";

    // Cabbage: the next pair comes in, the used one stays where it was (its items are hidden).
    Played();
    const double cabbage = PutVegetable("Cabbage");
    EXPECT_TRUE(InPan("Cabbage")->activeSelf());
    support::Timeline pair(h, cabbage);
    pair.Expect("onions in", [&] { return std::fabs(EntryX(2) - RiceMakingScene::kFirstInX) < 1e-3f; }, 0.15 + 1.25);
    pair.Expect("carrots in", [&] { return std::fabs(EntryX(3) - RiceMakingScene::kSecondInX) < 1e-3f; }, 0.15 + 1.25);
    pair.Expect("onions offered", [&] { return ItemOf("Onions").canDrag; }, 0.15 + 1.25);
    pair.RunUntil(1.8);
    pair.CheckEvents(2 * kStep, 3 * kStep);
    pair.CheckSounds({{"sizzle", 0}, {"voice over", 0}, {"slide_in", 0.85}}, muted, 3 * kStep, true);
    EXPECT_NEAR(EntryX(0), RiceMakingScene::kFirstInX, kTol);

    PutVegetable("Onions");
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Carrots").canDrag; }, 1));
    Played();

    // The last one: the last pair leaves and the shelf slides in 0.5 s later, salt first.
    const double carrots = PutVegetable("Carrots");
    for (const char* veg : {"Garlic", "Cabbage", "Onions", "Carrots"}) EXPECT_TRUE(InPan(veg)->activeSelf()) << veg;
    const float shelfStart = ShelfX();
    support::Timeline t(h, carrots);
    t.Expect("carrots leaving", [&] { return std::fabs(EntryX(3) - RiceMakingScene::kSecondInX) > kTol; }, 0.65);
    t.Expect("carrots out", [&] { return std::fabs(EntryX(3) - RiceMakingScene::kSecondOutX) < 1e-3f; }, 1.4);
    t.Expect("onions out", [&] { return std::fabs(EntryX(2) - RiceMakingScene::kFirstOutX) < 1e-3f; }, 1.4);
    t.Expect("shelf moving", [&] { return std::fabs(ShelfX() - shelfStart) > kTol; }, 0.65);
    t.Expect("shelf in", [&] { return std::fabs(ShelfX()) < 1e-3f; }, 1.4);
    t.Expect("salt offered", [&] { return ItemOf("Salt").canDrag; }, 1.4);
    t.RunUntil(2);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"sizzle", 0}, {"voice over", 0}, {"slide_in", 0.65 + 0.45}, {"slide_out", 0.15 + 1.15}}, muted,
                  3 * kStep, true);
    EXPECT_FALSE(s.addingIng());
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_FALSE(ItemOf("Pepper").canDrag);
}

INSTANTIATE_TEST_SUITE_P(Sound, RiceRun, support::LoudAndMuted(), support::SoundName);

// ---- the seasonings, the spoon and where the stirring leads

TEST_F(RiceTest, SeasonedFriedAndStirredItLeadsToTheRicePlate) {
    game::StoredKeys::scene.Write("Rice");
    Open();
    RiceMakingScene& s = Station();
    PutRice();
    PutVegetables();
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Salt").canDrag; }, 3));
    EXPECT_FALSE(s.smoke->activeSelf());

    // Salt: the pan starts to steam; the layer shows.
    const double salt = PutSeasoning("Salt");
    AdvanceTo(salt + 2.7 + 2 * kStep);
    EXPECT_TRUE(s.smoke->activeSelf());
    EXPECT_NEAR(Alpha(s.salt.get()), 1, kTol);
    ASSERT_TRUE(ItemOf("Pepper").canDrag);
    const double pepper = PutSeasoning("Pepper");
    AdvanceTo(pepper + 2.7 + 2 * kStep);
    EXPECT_NEAR(Alpha(s.pepper.get()), 1, kTol);

    // The sauce pours from above the pan; the rice browns over 5 s once it is in.
    ASSERT_TRUE(ItemOf("Soya Sauce").canDrag);
    Played();
    const double sauce = PutSeasoning("Soya Sauce");
    GameObject* bottle = h.Find("Soya Sauce");
    EXPECT_EQ(bottle->transform()->parent(), s.pan.get());
    ExpectNear(bottle->transform()->localPosition(), {102, 232, 0});
    const double poured = 0.65 + 0.3 + 4.25;
    AdvanceTo(sauce + poured + 2 * kStep);
    ExpectNear(s.soyaSauce->transform()->localScale(), {1, 1, 0});
    EXPECT_LT(Alpha(s.riceFried.get()), 0.1f);
    EXPECT_EQ(s.count(), 3);

    // The hand-off: the shelf out, the spoon in, the stirring in charge.
    ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Mixing Script")->activeSelf(); }, 2.5));
    EXPECT_NEAR(h.now() - (sauce + poured), 1.9, 3 * kStep);
    EXPECT_NEAR(ShelfX(), 686, kTol);
    EXPECT_FALSE(s.allIngredients->activeSelf());
    EXPECT_FALSE(h.Find("SceneManager")->activeSelf());
    auto played = Played();
    EXPECT_EQ(played["sauce_pour"], 1);
    EXPECT_EQ(played["slide_out"], 2);  // once as the third is in, once as the shelf leaves
    EXPECT_EQ(played["slide_in"], 1);
    AdvanceTo(sauce + poured + 5 + kStep);
    EXPECT_NEAR(Alpha(s.riceFried.get()), 1, kTol);

    // Stirred in the pan: the stove goes quiet with the stirring, and next leads on to the fries.
    h.Frame();
    EXPECT_EQ(s.spoon->GetComponent<Item>()->sceneManagerObject(), h.Find("Mixing Script"));
    Stir(6, [&] { return Mixing().done(); });
    ASSERT_TRUE(Mixing().done());
    EXPECT_EQ(s.spoon->transform()->parent(), s.pan.get());
    EXPECT_EQ(Mixing().picture(), 4);
    EXPECT_FALSE(s.sfx->source()->isPlaying());
    ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Next Button")->activeSelf(); }, 2.6));
    EXPECT_EQ(Mixing().settingsButton->storedNextScene(), "Fries Frying Scene");
    ASSERT_TRUE(Tap("Next Button"));
    EXPECT_TRUE(h.AdvanceUntil([] { return engine::SceneManager::activeSceneName() == "Fries Frying Scene"; }, 4));
}

// The rice leaves the pan as the dish itself when bound to the next click.
TEST_F(RiceTest, OnNextClickTakesTheRiceOutOfThePan) {
    Open();
    RiceMakingScene& s = Station();
    PutRice();
    s.OnNextClick();
    EXPECT_EQ(s.riceInPan->name(), "Final Rice");
    EXPECT_EQ(s.riceInPan->transform()->parent(), nullptr);
}

// ---- what the guard and the names keep out

// A second trigger while a vegetable goes in changes nothing: one sizzle, one step on.
TEST_F(RiceTest, ASecondTriggerWhileAVegetableGoesInIsIgnored) {
    Open();
    RiceMakingScene& s = Station();
    PutRice();
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Garlic").canDrag; }, 2));
    Played();
    GameObject* garlic = h.Find("Garlic");
    ASSERT_GE(CarryOnto("Garlic", "Pan", [&] { return !garlic->activeSelf(); }), 0);
    EXPECT_TRUE(s.addingIng());
    h.Find("SceneManager")->SendMessage("ItemOnTriggerEnter", s.pan->gameObject());
    h.driver().Release();
    h.Advance(0.15 + 2 * kStep);
    EXPECT_EQ(s.offered(), 1);
    EXPECT_FALSE(s.addingIng());
    EXPECT_EQ(Played()["sizzle"], 1);
    EXPECT_TRUE(ItemOf("Cabbage").canDrag);
}

// A vegetable of a name the pan does not know still leaves the finger and counts; nothing shows.
TEST_F(RiceTest, AVegetableOfAnotherNameCountsWithNothingInThePan) {
    Open();
    RiceMakingScene& s = Station();
    h.Find("Carrots")->SetName("Peas");
    PutRice();
    PutVegetables({"Garlic", "Cabbage", "Onions", "Peas"});
    EXPECT_FALSE(h.Find("Peas")->activeSelf());
    EXPECT_FALSE(InPan("Carrots")->activeSelf());
    EXPECT_EQ(s.offered(), 3);  // the step on comes 0.15 s later
    h.Advance(0.15 + kStep);
    EXPECT_EQ(s.offered(), 4);
    EXPECT_TRUE(h.AdvanceUntil([&] { return ItemOf("Salt").canDrag; }, 2));
}

// Fewer vegetables than two full pairs: an odd last one comes in alone, and a single one has no
// pair's first to move out; either way the shelf follows.
TEST_F(RiceTest, AnOddOrSingleLastVegetableComesAloneAndTheShelfFollows) {
    for (int entries : {3, 1}) {
        SCOPED_TRACE(entries);
        Open();
        RiceMakingScene& s = Station();
        s.ingredients.resize(entries);
        // The first entry beyond the list, which must stay off stage.
        engine::Transform* beyond = h.Find(entries == 3 ? "Carrots Entry" : "Cabbage Entry")->transform();
        const float waiting = beyond->localPosition().x;
        PutRice();
        const char* names[] = {"Garlic", "Cabbage", "Onions"};
        for (int i = 0; i < entries; ++i) {
            ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(names[i]).canDrag; }, 3)) << names[i];
            PutVegetable(names[i]);
        }
        const double last = h.now();
        h.Advance(0.15 + 0.5 + 0.75 + 2 * kStep);
        EXPECT_EQ(s.offered(), entries);
        if (entries == 3) {
            // The last entry goes left; the pair's first (already used) right.
            EXPECT_NEAR(EntryX(2), RiceMakingScene::kSecondOutX, kTol);
            EXPECT_NEAR(EntryX(1), RiceMakingScene::kFirstOutX, kTol);
        } else {
            EXPECT_NEAR(EntryX(0), RiceMakingScene::kSecondOutX, kTol);
        }
        EXPECT_NEAR(beyond->localPosition().x, waiting, kTol) << "an entry beyond the list moved";
        EXPECT_NEAR(ShelfX(), 0, kTol);
        EXPECT_TRUE(ItemOf("Salt").canDrag);
        EXPECT_LT(h.now() - last, 2.0);
    }
}

// An entry that is no vegetable is named as the scene starts; when its turn comes the station
// offers nothing instead of failing.
TEST(RiceScene, AnEntryWithoutAnItemIsNamedAndOfferedNothing) {
    const std::string dir = testing::TempDir() + "platterly-rice-entries-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(support::WriteSceneVariant(
        "Rice Making Scene", "ingredients",
        R"(["@Canvas/All Ingredients/Right Side/Garlic Entry", "@Canvas/Pan/Pan Front"])", dir, "Rice Odd Entry"));
    engine::DriveOptions options;
    options.sceneDirs = {dir};
    support::Harness h(options);
    engine::Log::ExpectError("vegetable entry 1 is not an Item and holds none");
    ASSERT_TRUE(h.LoadScene("Rice Odd Entry"));
    h.Advance(0.6);
    auto& s = *h.Find("SceneManager")->GetComponent<RiceMakingScene>();
    s.PowerButtonClicked();
    // Straight to the rice and the garlic, as a finger would.
    s.SetSelectedItem(s.riceBowl.get());
    s.ItemOnTriggerEnter(s.pan->gameObject());
    h.Advance(1.3);
    Item& garlic = *h.Find("Garlic")->GetComponent<Item>();
    ASSERT_TRUE(garlic.canDrag);
    s.SetSelectedItem(&garlic);
    s.ItemOnTriggerEnter(s.pan->gameObject());
    h.Advance(0.3);
    EXPECT_EQ(s.offered(), 1);
    EXPECT_FALSE(s.addingIng());
    EXPECT_FALSE(s.blocker->activeSelf());
    std::filesystem::remove_all(dir);
}

}  // namespace
