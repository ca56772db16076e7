// The noodle eating station for both dishes: finished from the start, the way back to the table
// open at once, bites loud and muted; the noodles kept from the frying shown on the plate and
// handed to the finished dishes in the place of the table's stock picture, so the table shows
// the cooked ones; and what happens when nothing was kept.
#include "game/stations/noodles_soup/noodles_eating_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/done_items.h"
#include "game/frame/help.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "game/menus/selection_scene.h"
#include "game/menus/selection_scene_eating.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::DoneItems;
using game::NoodlesEatingScene;

struct NoodlesEatingTest : support::StationTest {
    // The stored dish, and what the frying and the table leave behind them.
    void Arrive(const char* dish, bool keptNoodles, bool doneItems) {
        game::StoredKeys::noodles.Write(dish);
        ASSERT_TRUE(h.LoadScene("Probe End"));
        if (doneItems) {
            GameObject* box = DoneItems::FindOrMake("test");
            ASSERT_NE(box, nullptr);
            engine::DontDestroyOnLoad(box);
        }
        if (keptNoodles) {
            kept = GameObject::Create(NoodlesEatingScene::kFinalNoodles);
            kept->transform()->MakeRect();
            kept->transform()->SetSizeDelta({280, 130});
            auto* image = kept->AddComponent<engine::Image>();
            image->SetEnabled(false);
            kept->AddComponent<game::SelectionSceneEating>();
            GameObject* egg = GameObject::Create("Egg", kept->transform());
            egg->transform()->MakeRect();
            egg->AddComponent<engine::Image>();
            GameObject* carrot = GameObject::Create("Carrot", kept->transform());
            carrot->transform()->MakeRect();
            carrot->SetActive(false);
            // As the frying keeps them: out of sight until a scene shows them.
            kept->SetActive(false);
            engine::DontDestroyOnLoad(kept);
        }
    }
    void Open(bool muted = false) { StationTest::Open(kScene, muted, 0.6 + 2 * kStep); }

    NoodlesEatingScene& Station() { return *h.Find("SceneManager")->GetComponent<NoodlesEatingScene>(); }
    GameObject* Container() {
        GameObject* found = nullptr;
        engine::World::ForEachRoot([&](GameObject* root) {
            if (root->name() == DoneItems::kName) found = root;
            return found == nullptr;
        });
        return found;
    }
    int CountNamed(const GameObject* box, const std::string& name) {
        int n = 0;
        for (int i = 0; i < box->transform()->childCount(); ++i)
            if (box->transform()->GetChild(i)->gameObject()->name() == name) ++n;
        return n;
    }
    // Next, through the loading scene, to the table.
    void LeaveForTheTable() {
        ASSERT_TRUE(Tap("Next Button"));
        ASSERT_TRUE(h.AdvanceUntil([] { return engine::SceneManager::activeSceneName() == "Selection Scene"; }, 4));
        h.Advance(0.5);
    }

    const char* kScene = "Noodles Eating Scene";
    engine::Ref<GameObject> kept;
};

struct NoodlesEatingRun : NoodlesEatingTest, testing::WithParamInterface<bool> {};

// Both dishes: their own flag, the hint at the plate, the next button and particles at once,
// and a bite mark under the finger with the bite sound on every tap.
TEST_P(NoodlesEatingRun, EachDishIsFinishedAndEaten) {
    const bool muted = GetParam();
    struct Case {
        const char* dish;
        const char* scene;
        bool* done;
        bool* notDone;
        bool copied;
    };
    const Case cases[] = {
        {"Egg", "Noodles Eating Scene", &game::Constants::noodlesDone, &game::Constants::soupNoodlesDone, true},
        {"Soup", "Soup Noodles Eating Scene", &game::Constants::soupNoodlesDone, &game::Constants::noodlesDone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        game::Constants::noodlesDone = game::Constants::soupNoodlesDone = false;
        kScene = c.scene;
        Arrive(c.dish, c.copied, false);
        Open(muted);
        NoodlesEatingScene& s = Station();
        EXPECT_TRUE(*c.done);
        EXPECT_FALSE(*c.notDone);
        EXPECT_TRUE(s.particles->activeSelf());
        EXPECT_TRUE(s.eatNow->activeSelf());
        EXPECT_TRUE(Hint().isShowingHelp);
        EXPECT_TRUE(h.Find("Next Button")->activeSelf());
        EXPECT_EQ(s.settingsButton->storedNextScene(), "Selection Scene");
        EXPECT_EQ(h.Find("Soup Noodles")->activeSelf(), !c.copied);
        EXPECT_EQ(s.onPlate() != nullptr, c.copied);

        const int before = s.plate->childCount();
        for (int tap = 1; tap <= 2; ++tap) {
            ASSERT_TRUE(Tap("Bite Button"));
            EXPECT_EQ(s.plate->childCount(), before + tap);
            // Over the food, where the finger was.
            Transform* bite = s.plate->GetChild(s.plate->childCount() - 1);
            EXPECT_EQ(bite->gameObject()->name(), "Bite");
            ExpectNear(bite->position(), h.Find("Bite Button")->transform()->position(), 0.05f);
            EXPECT_FALSE(s.eatNow->activeSelf());
            EXPECT_FALSE(Hint().isShowingHelp);
            const std::map<std::string, int> heard = muted ? std::map<std::string, int>{} : std::map<std::string, int>{{"bite", 1}};
            EXPECT_EQ(Played(), heard);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, NoodlesEatingRun, support::LoudAndMuted(), support::SoundName);

// The noodles from the pan, toppings as chosen, are what the plate shows: a copy, placed on the
// plate, while the kept ones wait where they are with their picture on.
TEST_F(NoodlesEatingTest, ThePlateShowsACopyOfTheKeptNoodles) {
    Arrive("Egg", true, true);
    Open();
    NoodlesEatingScene& s = Station();
    ASSERT_EQ(s.kept(), kept.get());
    GameObject* copy = s.onPlate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, kept.get());
    EXPECT_EQ(copy->transform()->parent(), s.plate.get());
    ExpectNear(copy->transform()->localPosition(), NoodlesEatingScene::kOnPlate);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(copy->transform()->Find("Egg")->gameObject()->activeSelf());
    EXPECT_FALSE(copy->transform()->Find("Carrot")->gameObject()->activeSelf());
    EXPECT_EQ(kept->transform()->parent(), nullptr);
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_TRUE(kept->GetComponent<engine::Image>()->enabled());
}

// Leaving without a bite still finishes the dish and hands the cooked noodles in: into the
// stock dish's place, which goes, so the table finds and shows the cooked ones.
TEST_F(NoodlesEatingTest, TheTableShowsTheCookedNoodlesInTheStockOnesPlace) {
    Arrive("Egg", true, true);
    GameObject* box = Container();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(DoneItems::Child(box, "Final Noodles"), nullptr);
    const int children = box->transform()->childCount();
    Open();
    LeaveForTheTable();

    EXPECT_TRUE(game::Constants::noodlesDone);
    ASSERT_EQ(Container(), box);
    EXPECT_EQ(CountNamed(box, "Final Noodles"), 0) << "the table borrows it";
    auto* table = h.Find("SceneManager")->GetComponent<game::SelectionScene>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->placedCount(), 1);
    GameObject* shown = h.Find("Final Noodles");
    ASSERT_EQ(shown, kept.get());
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_TRUE(shown->transform()->Find("Egg")->gameObject()->activeSelf());
    EXPECT_FALSE(h.Find("Canvas/First Selection/Noodles")->activeSelf());

    // Given back, the only one of its name.
    table->NoodlesClicked();
    EXPECT_EQ(DoneItems::Child(box, "Final Noodles"), kept->transform());
    EXPECT_EQ(CountNamed(box, "Final Noodles"), 1);
    EXPECT_EQ(box->transform()->childCount(), children);
}

// Cooked twice: the second noodles take the place of the first, and the container never holds two.
TEST_F(NoodlesEatingTest, ASecondDishReplacesTheFirst) {
    Arrive("Egg", true, true);
    GameObject* box = Container();
    engine::Ref<GameObject> first = engine::Instantiate(kept.get(), nullptr);
    first->SetName("Final Noodles");
    ASSERT_TRUE(DoneItems::Hand(first.get(), "test"));
    h.Frame();
    const int children = box->transform()->childCount();
    const int place = first->transform()->GetSiblingIndex();
    ASSERT_TRUE(DoneItems::Hand(kept.get(), "test"));
    h.Frame();
    EXPECT_EQ(CountNamed(box, "Final Noodles"), 1);
    EXPECT_EQ(DoneItems::Child(box, "Final Noodles"), kept->transform());
    EXPECT_EQ(kept->transform()->GetSiblingIndex(), place);
    EXPECT_FALSE(first) << "the first noodles are gone";
    EXPECT_EQ(box->transform()->childCount(), children);
    EXPECT_EQ(box->scene(), engine::World::survivors());
}

// Nothing kept from the frying (the stock dish inside "Done Items" is not taken for it): the
// plate stays empty, the next button is there all the same and leads to the table, which shows
// its own noodles. A dish handed in with no container yet makes one that outlives the scene.
TEST_F(NoodlesEatingTest, NothingKeptCostsNothingOnTheWay) {
    Arrive("Egg", false, true);
    Open();
    NoodlesEatingScene& s = Station();
    EXPECT_EQ(s.kept(), nullptr);
    EXPECT_EQ(s.onPlate(), nullptr);
    EXPECT_EQ(s.plate->childCount(), 1) << "only the soup noodles' picture, inactive";
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    LeaveForTheTable();
    EXPECT_TRUE(game::Constants::noodlesDone);
    GameObject* shown = h.Find("Final Noodles");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_NE(shown->transform()->Find("Bowl"), nullptr) << "the table's own noodles";

    ASSERT_TRUE(h.LoadScene("Probe End"));
    GameObject* box = Container();
    ASSERT_NE(box, nullptr);
    engine::Destroy(box);
    h.Frame();
    GameObject* dish = GameObject::Create("Final Noodles");
    ASSERT_TRUE(DoneItems::Hand(dish, "test"));
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Container()->scene(), engine::World::survivors());
    EXPECT_EQ(CountNamed(Container(), "Final Noodles"), 1);

    engine::Log::ExpectError("no finished dish to hand");
    EXPECT_FALSE(DoneItems::Hand(nullptr, "test"));
}

// The soup noodles hand nothing on, even with noodles kept from an earlier frying.
TEST_F(NoodlesEatingTest, SoupNoodlesCopyAndHandNothing) {
    kScene = "Soup Noodles Eating Scene";
    Arrive("Soup", true, true);
    GameObject* box = Container();
    Transform* stock = DoneItems::Child(box, "Final Noodles");
    Open();
    EXPECT_EQ(Station().onPlate(), nullptr);
    ASSERT_TRUE(Tap("Next Button"));
    h.Frame();
    EXPECT_EQ(DoneItems::Child(box, "Final Noodles"), stock);
    EXPECT_EQ(kept->transform()->parent(), nullptr);
}

}  // namespace
