// The plate eating scene with each of its dishes, loud and muted: its own dish finished as the
// scene starts and no other, the hint at the plate, the next button to the table from the start,
// bites on the food; and leaving without a bite, which finds the dish in its place on the table.
#include "game/stations/rice_chicken/eating_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using game::Constants;
using game::EatingScene;

struct Dish {
    const char* name;
    const char* scene;
    EatingScene::FoodItem food;
    bool* done;
    bool* other;
    const char* onTable;
    const char* button;
};

const Dish kDishes[] = {
    {"Rice", "Rice Eating Scene", EatingScene::FoodItem::Rice, &Constants::riceDone, &Constants::orangeChickenDone,
     "Final Rice", "Rice"},
    {"OrangeChicken", "Orange Chicken Eating Scene", EatingScene::FoodItem::OrangeChicken,
     &Constants::orangeChickenDone, &Constants::riceDone, "Final Orange Chicken", "Orange Chicken"},
};

struct PlateTest : support::StationTest {
    EatingScene& Station() { return *Find("SceneManager")->GetComponent<EatingScene>(); }
    int Marks() {
        engine::Transform* plate = Station().plate.get();
        int n = 0;
        for (int i = 0; i < plate->childCount(); ++i) n += plate->GetChild(i)->gameObject()->name() == "Bite";
        return n;
    }
};

struct PlateRun : PlateTest, testing::WithParamInterface<std::tuple<Dish, bool>> {};

TEST_P(PlateRun, ItsOwnDishIsFinishedAtOnceThenEatenBiteByBite) {
    const auto& [dish, muted] = GetParam();
    Open(dish.scene, muted);
    h.Frame();
    EatingScene& s = Station();
    EXPECT_EQ(s.foodItem, dish.food);
    EXPECT_TRUE(*dish.done);
    EXPECT_FALSE(*dish.other) << "the other plate's dish was finished too";
    EXPECT_TRUE(Find("Next Button")->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Selection Scene");
    EXPECT_TRUE(s.eatNow->activeSelf());
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectNear(Hint().transform()->position(), s.plate->position() + EatingScene::kHandOffset);
    h.Advance(EatingScene::kParticlesDelay + kStep);
    EXPECT_TRUE(s.finalParticles->activeSelf());
    Played();

    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Tap("Bite Button"));
        EXPECT_EQ(Marks(), n);
        EXPECT_FALSE(s.eatNow->activeSelf());
        EXPECT_FALSE(Hint().isShowingHelp);
        EXPECT_EQ(Played()["bite"], muted ? 0 : 1);
    }
    EXPECT_FALSE(*dish.other);
}

INSTANTIATE_TEST_SUITE_P(Dishes, PlateRun, testing::Combine(testing::ValuesIn(kDishes), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Dish, bool>>& i) {
                             return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Muted" : "Loud");
                         });

// Next without a single bite: back at the table, the dish stands in its place.
struct PlateLeave : PlateTest, testing::WithParamInterface<Dish> {};

TEST_P(PlateLeave, NextWithoutABiteFindsTheDishOnTheTable) {
    const Dish& dish = GetParam();
    Open(dish.scene);
    h.Advance(0.7);
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(h.AdvanceUntil([] { return engine::SceneManager::activeSceneName() == "Selection Scene"; }, 4));
    h.Advance(0.5);
    EXPECT_TRUE(*dish.done);
    EXPECT_FALSE(*dish.other);
    // On the table's second page, where the dish's button was.
    ASSERT_TRUE(Tap("Next Arrow"));
    h.Advance(1);
    ASSERT_TRUE(h.Exists(dish.onTable));
    EXPECT_TRUE(Find(dish.onTable)->activeInHierarchy());
    EXPECT_EQ(Find(dish.onTable)->transform()->parent(), Find("New Selection")->transform());
    EXPECT_FALSE(Find(std::string("Canvas/New Selection/") + dish.button)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Dishes, PlateLeave, testing::ValuesIn(kDishes),
                         [](const testing::TestParamInfo<Dish>& i) { return std::string(i.param.name); });

}  // namespace
