// The serving scene: the way on open from the start; next hands the dish, as decorated, to the
// finished dishes in the place of the table's stock rice, sized to it, and the table then shows
// and feeds the decorated one; home and restart keep it out; no container costs nothing.
#include "game/decoration/dressing_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/decoration/decoration_item.h"
#include "game/decoration/decoration_sub_item.h"
#include "game/frame/constants.h"
#include "engine/platform/session_store.h"
#include "game/frame/dish_record.h"
#include "game/frame/done_items.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/menus/selection_scene.h"
#include "game/menus/selection_scene_eating.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using game::DoneItems;

constexpr const char* kScene = "FriesDressingScene";

struct DressingSceneTest : support::StationTest {
    // A fresh start: no finished dishes kept, nothing done.
    void Clear() {
        game::Constants::Reset();
        ASSERT_TRUE(h.LoadScene("Probe End"));
        if (GameObject* old = DoneItems::Find()) engine::Destroy(old);
        h.Frame();
    }
    // The table left its finished dishes behind, as after a dish choice.
    void ComeFromTheTable() {
        Clear();
        GameObject* box = DoneItems::FindOrMake("test");
        ASSERT_NE(box, nullptr);
        engine::DontDestroyOnLoad(box);
        Transform* rice = DoneItems::Child(box, "Final Rice");
        ASSERT_NE(rice, nullptr);
        stockPlace = rice->GetSiblingIndex();
        stockSize = rice->sizeDelta();
        stock = rice->gameObject();
    }
    void Open() { StationTest::Open(kScene, false, 0.6); }

    GameObject* Food() { return h.Find("Canvas/Food"); }
    // Choice `n` of a category, as its thumbnail's tap makes it; the topping it placed.
    GameObject* Choose(const std::string& category, int n) {
        auto* item = h.Find("Canvas/Categories/" + category)->GetComponent<game::DecorationItem>();
        item->ApplyItem(n);
        auto placed = item->placed();
        return placed.empty() ? nullptr : placed.back();
    }
    bool LeaveFor(const std::string& scene) {
        h.Frame();
        return h.AdvanceUntil([&] { return engine::SceneManager::activeSceneName() == scene; }, 5);
    }

    int stockPlace = -1;
    Vec2 stockSize;
    engine::Ref<GameObject> stock;
};

// The next button shows at once, quietly, and leads on to the rice's eating.
TEST_F(DressingSceneTest, TheWayOnIsOpenFromTheStart) {
    Open();
    EXPECT_TRUE(Find("Next Button")->activeSelf());
    auto* settings = Find("Canvas/Frame/Settings Button")->GetComponent<game::SettingsButton>();
    EXPECT_EQ(settings->storedNextScene(), "Rice Eating Scene");
    EXPECT_FALSE(Find("Success Particles")->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(Played().count("applause"), 0u);

    // Not eaten while it is being decorated, even once every dish is done.
    game::Constants::allItemsDone = true;
    ASSERT_TRUE(Tap("Canvas/Food/Rice"));
    EXPECT_EQ(Find("Canvas/Food/Bites")->transform()->childCount(), 0);
}

// Decorated or plain, next hands the dish in as "Final Rice" where the stock rice stood, the
// stock goes, and the dish shrinks to the stock's size with its parts in proportion.
TEST_F(DressingSceneTest, NextHandsTheDishInTheStockRicesPlace) {
    for (const bool decorated : {true, false}) {
        SCOPED_TRACE(decorated ? "decorated" : "plain");
        ComeFromTheTable();
        Open();
        engine::Ref<GameObject> dish = Food();
        const Vec2 size = dish->transform()->sizeDelta();
        const float fit = std::min(stockSize.x / size.x, stockSize.y / size.y);
        Transform* rice = h.Find("Canvas/Food/Rice")->transform();
        const Vec2 riceAt = rice->anchoredPosition();
        engine::Ref<GameObject> sauce;
        if (decorated) {
            Choose("Plates", 4);
            sauce = Choose("Sauces", 3);
            ASSERT_TRUE(sauce);
        }

        ASSERT_TRUE(Tap("Next Button"));
        GameObject* box = DoneItems::Find();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(DoneItems::Child(box, "Final Rice"), dish->transform());
        EXPECT_EQ(dish->transform()->GetSiblingIndex(), stockPlace);
        EXPECT_EQ(dish->name(), "Final Rice");
        EXPECT_FALSE(dish->activeSelf()) << "it waits for the table";
        EXPECT_TRUE(LeaveFor("Rice Eating Scene"));
        ASSERT_TRUE(dish) << "the dish outlives the scene";
        EXPECT_FALSE(stock) << "the stock rice is gone";
        EXPECT_EQ(dish->transform()->sizeDelta(), stockSize);
        ExpectNear(dish->transform()->Find("Rice")->localScale(), {fit, fit, 1});
        EXPECT_NEAR(rice->anchoredPosition().x, riceAt.x * fit, kTol);
        EXPECT_NEAR(rice->anchoredPosition().y, riceAt.y * fit, kTol);
        Transform* bites = dish->transform()->Find("Bites");
        ExpectNear(bites->localScale(), {1, 1, 1});
        Transform* toppings = dish->transform()->Find("Toppings");
        ExpectNear(toppings->localScale(), {fit, fit, 1});
        EXPECT_EQ(dish->transform()->Find("Plate")->gameObject()->GetComponent<engine::Image>()->sprite.path(),
                  decorated ? "resources/Decoration/Plates/Images/4" : "resources/Decoration/Plates/Images/1");
        if (decorated) {
            ASSERT_TRUE(sauce);
            EXPECT_EQ(sauce->name(), "3-Sauce");
            EXPECT_EQ(sauce->transform()->parent(), toppings);
            EXPECT_TRUE(sauce->activeSelf());
        }
    }
}

// Served a second time: the new dish takes the first one's place at the same size, and the
// container never holds two.
TEST_F(DressingSceneTest, ASecondServingReplacesTheFirst) {
    ComeFromTheTable();
    Open();
    engine::Ref<GameObject> first = Food();
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(LeaveFor("Rice Eating Scene"));
    Open();
    engine::Ref<GameObject> second = Food();
    Choose("Faces", 2);
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(LeaveFor("Rice Eating Scene"));
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    GameObject* box = DoneItems::Find();
    EXPECT_EQ(DoneItems::Child(box, "Final Rice"), second->transform());
    EXPECT_EQ(second->transform()->GetSiblingIndex(), stockPlace);
    EXPECT_EQ(second->transform()->sizeDelta(), stockSize);
    const float fit = std::min(stockSize.x / 560, stockSize.y / 360);
    ExpectNear(second->transform()->Find("Toppings")->localScale(), {fit, fit, 1});
    int named = 0;
    for (int i = 0; i < box->transform()->childCount(); ++i)
        named += box->transform()->GetChild(i)->gameObject()->name() == "Final Rice";
    EXPECT_EQ(named, 1);
}

// At the table the decorated dish stands in the rice's place and is eaten there like the stock.
TEST_F(DressingSceneTest, TheTableShowsAndFeedsTheDecoratedDish) {
    ComeFromTheTable();
    Open();
    engine::Ref<GameObject> dish = Food();
    engine::Ref<GameObject> flag = Choose("Flags", 2);
    ASSERT_TRUE(flag);
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(LeaveFor("Rice Eating Scene"));
    game::Constants::riceDone = true;
    ASSERT_TRUE(h.LoadScene("Selection Scene"));
    h.Advance(0.6);
    ASSERT_TRUE(dish);
    EXPECT_EQ(h.Find("Final Rice"), dish.get());
    // On the second page, where the rice's button was.
    EXPECT_TRUE(dish->activeSelf());
    EXPECT_EQ(dish->transform()->parent(), h.Find("Canvas/New Selection")->transform());
    EXPECT_FALSE(h.Find("Canvas/New Selection/Rice")->activeSelf());
    EXPECT_EQ(dish->transform()->Find("Toppings/2-Flag"), flag->transform());
    EXPECT_TRUE(flag->activeSelf());
    auto* table = h.Find("SceneManager")->GetComponent<game::SelectionScene>();
    EXPECT_EQ(table->placedCount(), 1);
    auto* eating = dish->GetComponent<game::SelectionSceneEating>();
    ASSERT_NE(eating, nullptr);
    EXPECT_NE(eating->sfx.get(), nullptr);

    game::Constants::allItemsDone = true;
    ASSERT_TRUE(Tap("Next Arrow"));
    h.Advance(0.8);
    Transform* bites = dish->transform()->Find("Bites");
    const int before = bites->childCount();
    ASSERT_TRUE(Tap("Final Rice"));
    EXPECT_EQ(bites->childCount(), before + 1);

    // The flag is eaten with the dish; a finger no longer moves it.
    const engine::Vec2 at = flag->transform()->anchoredPosition();
    EXPECT_FALSE(flag->GetComponent<game::DecorationSubItem>()->enabled());
    ASSERT_TRUE(Drag("2-Flag", "Canvas/Frame/Settings Button"));
    EXPECT_EQ(flag->transform()->anchoredPosition(), at);
}

// A reload of the page at the table: the served dish comes back as it stood, toppings, plate,
// turns and all, with the tea done before it; a new run of the program starts a fresh table.
TEST_F(DressingSceneTest, TheServedDishOutlivesAReloadOfThePage) {
    auto text = [](const GameObject* dish) {
        std::string out;
        game::DishRecord::Write(dish, out);
        return out;
    };
    auto table = [&] {
        EXPECT_TRUE(h.LoadScene("Selection Scene"));
        h.Advance(0.6);
        return h.Find("SceneManager")->GetComponent<game::SelectionScene>();
    };
    ComeFromTheTable();
    Open();
    Choose("Plates", 4);
    GameObject* flag = Choose("Flags", 2);
    ASSERT_NE(flag, nullptr);
    flag->transform()->SetAnchoredPosition({-42.5f, 17.25f});
    flag->transform()->SetLocalEulerAngles({0, 0, 10});
    flag->transform()->SetLocalScale({1.21f, 1.21f, 1});
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(LeaveFor("Rice Eating Scene"));
    game::Constants::teaDone = game::Constants::riceDone = true;
    ASSERT_EQ(table()->placedCount(), 2);
    const std::string served = text(h.Find("Final Rice"));
    ASSERT_NE(served.find("Toppings"), std::string::npos);

    const std::string kept = engine::SessionStore::Get(DoneItems::kRunKey);
    engine::World::Reset();
    EXPECT_TRUE(engine::SessionStore::Get(DoneItems::kRunKey).empty()) << "a new run keeps nothing";
    engine::SessionStore::Set(DoneItems::kRunKey, kept);
    auto* again = table();
    EXPECT_EQ(again->placedCount(), 2);
    EXPECT_TRUE(game::Constants::teaDone);
    EXPECT_EQ(text(h.Find("Final Rice")), served);
    // Eaten at the feast like the dish it was.
    game::Constants::allItemsDone = true;
    ASSERT_TRUE(Tap("Next Arrow"));
    h.Advance(0.8);
    Transform* bites = h.Find("Final Rice")->transform()->Find("Bites");
    const int before = bites->childCount();
    ASSERT_TRUE(Tap("Final Rice"));
    EXPECT_EQ(bites->childCount(), before + 1);

    engine::World::Reset();
    EXPECT_EQ(table()->placedCount(), 0);
}

// Leaving by home or restart keeps the dish out of the finished dishes: the stock rice stays.
TEST_F(DressingSceneTest, HomeAndRestartKeepTheDishOut) {
    struct Case {
        const char* way;
        const char* button;
        const char* dialog;
        const char* lands;
    };
    const Case cases[] = {
        {"home", "Home Button", "Main Menu Dialog", "MainMenuScene"},
        {"restart", "Restart Button", "Restart Dialog", kScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ComeFromTheTable();
        Open();
        engine::Ref<GameObject> dish = Food();
        ASSERT_NE(Choose("Herbs", 4), nullptr);
        ASSERT_TRUE(Tap("Canvas/Frame/Settings Button"));
        h.Advance(0.6);
        ASSERT_TRUE(Tap(c.button));
        ASSERT_TRUE(Tap(std::string("Canvas/Frame/Dialogs/") + c.dialog + "/Panel/Yes Button"));
        h.Advance(2.5);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), c.lands);
        EXPECT_FALSE(dish);
        GameObject* box = DoneItems::Find();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(DoneItems::Child(box, "Final Rice"), stock->transform());
    }
}

// Straight into the scene, no table before: next makes the container, the dish goes in, and
// the way on comes all the same.
TEST_F(DressingSceneTest, NoContainerCostsNothing) {
    Clear();
    ASSERT_EQ(DoneItems::Find(), nullptr);
    Open();
    engine::Ref<GameObject> dish = Food();
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(LeaveFor("Rice Eating Scene"));
    GameObject* box = DoneItems::Find();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->scene(), engine::World::survivors());
    EXPECT_EQ(DoneItems::Child(box, "Final Rice"), dish->transform());
}

}  // namespace
