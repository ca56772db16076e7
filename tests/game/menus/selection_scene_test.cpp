// The dish table: the first visit, finished dishes standing in place of their buttons, the
// feast, the rate offer, the two pages and their fade, choosing a dish, the feast's menu.
#include "game/menus/selection_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/menus/final_menu.h"
#include "game/menus/selection_scene_eating.h"
#include "tests/game/frame/fake_ads.h"
#include "tests/game/frame/gate_answer.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;
using game::Constants;
using game::SelectionScene;

constexpr const char* kScene = "Selection Scene";

struct DishCase {
    bool* flag;
    const char* button;
    const char* finalName;
};
// Every dish in table order; the last four are on the second page.
const DishCase kDishes[] = {
    {&Constants::teaDone, "Tea", "Final Tea"},
    {&Constants::noodlesDone, "Noodles", "Final Noodles"},
    {&Constants::soupDone, "Soup", "Final Soup"},
    {&Constants::dumplingsDone, "Dumplings", "Final Dumplings"},
    {&Constants::springRollsDone, "Spring Rolls", "Final Spring Rolls"},
    {&Constants::soupNoodlesDone, "Soup Noodles", "Final Soup Noodles"},
    {&Constants::riceDone, "Rice", "Final Rice"},
    {&Constants::orangeChickenDone, "Orange Chicken", "Final Orange Chicken"},
};

void AllDone() {
    for (const DishCase& d : kDishes) *d.flag = true;
}

class SelectionSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::Reset();
        h_ = std::make_unique<support::Harness>();
    }
    void TearDown() override {
        h_.reset();
        Constants::Reset();
    }

    // Loads the table and runs its first frame, where it starts.
    SelectionScene* Visit() {
        if (!h_->LoadScene(kScene)) return nullptr;
        h_->Frame();
        GameObject* manager = h_->Find("SceneManager");
        return manager ? manager->GetComponent<SelectionScene>() : nullptr;
    }
    bool Active(const std::string& path) {
        GameObject* go = h_->Find(path);
        return go && go->activeInHierarchy();
    }
    void Tap(const std::string& object) {
        std::string why;
        EXPECT_TRUE(h_->driver().Tap(object, why)) << why;
    }
    float TagScale(int i) {
        const std::string page = i < 4 ? "First Selection" : "New Selection";
        return h_->Find("Canvas/" + page + "/" + kDishes[i].button + "/Tag")->transform()->localScale().x;
    }
    // A container of plain finished dishes kept across loads, as a dish chain leaves it; the
    // table then needs no template. Inactive, as the table gave them back.
    GameObject* MakeDoneItems() {
        if (!h_->LoadScene("Probe End")) return nullptr;
        GameObject* container = GameObject::Create("Done Items");
        for (const DishCase& d : kDishes) {
            GameObject* dish = GameObject::Create(d.finalName, container->transform());
            dish->transform()->MakeRect();
            dish->transform()->SetSizeDelta({200, 160});
            dish->AddComponent<game::SelectionSceneEating>();
            dish->SetActive(false);
        }
        engine::DontDestroyOnLoad(container);
        return container;
    }
    game::DialogsScript* Dialogs() {
        return h_->Find("Canvas/Frame/Dialogs")->GetComponent<game::DialogsScript>();
    }
    GameObject* DoneItems() {
        GameObject* found = nullptr;
        engine::World::ForEachRoot([&](GameObject* root) {
            if (root->name() == "Done Items") found = root;
            return found == nullptr;
        });
        return found;
    }

    std::unique_ptr<support::Harness> h_;
};

TEST_F(SelectionSceneTest, FirstVisitShowsEveryButtonAndAnimatesTheTagsWithoutARateDialog) {
    SelectionScene* table = Visit();
    ASSERT_NE(table, nullptr);
    const double started = h_->now();

    for (const DishCase& d : kDishes) EXPECT_TRUE(h_->Find(d.button)->activeSelf()) << d.button;
    EXPECT_EQ(table->placedCount(), 0);
    EXPECT_TRUE(Active("Canvas/First Selection"));
    EXPECT_FALSE(Active("Canvas/New Selection"));
    EXPECT_TRUE(Active("Canvas/Logo"));
    EXPECT_TRUE(Active("Canvas/Frame/Settings Button"));
    for (const char* off : {"Canvas/Rays", "Canvas/Final Menu", "Canvas/Eat Now", "Canvas/Glitter Particles",
                            "Canvas/More Games", "Canvas/Back Btn", "Canvas/Blocker", "Canvas/Black Bg"})
        EXPECT_FALSE(Active(off)) << off;
    EXPECT_FALSE(Constants::allItemsDone);

    // Made from its template, still part of this scene until a dish is chosen.
    GameObject* doneItems = DoneItems();
    ASSERT_NE(doneItems, nullptr);
    EXPECT_EQ(table->doneItems.get(), doneItems);
    EXPECT_NE(doneItems->scene(), engine::World::survivors());

    // Each tag bounces in from 0.8 after 1 s plus 0.1 s per place.
    h_->Advance(1.05);
    EXPECT_LT(TagScale(0), 1.0f);
    EXPECT_GE(TagScale(0), 0.8f);
    EXPECT_FLOAT_EQ(TagScale(7), 1.0f);
    h_->Advance(0.7);
    EXPECT_LT(TagScale(7), 1.0f);
    h_->Advance(0.6);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(TagScale(i), 1.0f) << i;
    // The next wave is called 7 s after the first, and bounces a second later.
    h_->Advance(started + 7.0 + 1.05 - h_->now());
    EXPECT_LT(TagScale(0), 1.0f);

    // "isFromGamePlay" was 0 (the main menu clears it): no offer however long the player stays.
    EXPECT_EQ(Dialogs()->visible(), nullptr);
    EXPECT_EQ(Prefs::GetInt("Rate Count", -1), 1);
    EXPECT_EQ(Prefs::GetInt("isFromGamePlay", -1), 1);
}

TEST_F(SelectionSceneTest, EachFinishedDishStandsWhereItsButtonsChildOneSays) {
    for (const DishCase& d : kDishes) {
        SCOPED_TRACE(d.finalName);
        Constants::Reset();
        h_.reset();
        h_ = std::make_unique<support::Harness>();
        ASSERT_NE(MakeDoneItems(), nullptr);
        *d.flag = true;
        ASSERT_TRUE(h_->LoadScene(kScene));
        // A mark that differs from the finished dish in every way that is copied.
        GameObject* button = h_->Find(d.button);
        Transform* mark = button->transform()->GetChild(1);
        mark->SetPivot({0.3f, 0.1f});
        mark->SetLocalScale({0.7f, 0.6f, 1});
        mark->SetAnchoredPosition({12, -20});
        const int buttonIndex = button->transform()->GetSiblingIndex();
        h_->Frame();
        SelectionScene* table = h_->Find("SceneManager")->GetComponent<SelectionScene>();

        EXPECT_FALSE(button->activeSelf());
        GameObject* dish = h_->Find(d.finalName);
        ASSERT_NE(dish, nullptr);
        EXPECT_TRUE(dish->activeSelf());  // the second page itself is hidden
        Transform* t = dish->transform();
        EXPECT_EQ(t->parent(), button->transform()->parent());
        EXPECT_EQ(t->GetSiblingIndex(), buttonIndex);
        EXPECT_FLOAT_EQ(t->pivot().x, 0.3f);
        EXPECT_FLOAT_EQ(t->pivot().y, 0.1f);
        EXPECT_FLOAT_EQ(t->localScale().x, 0.7f);
        EXPECT_FLOAT_EQ(t->localScale().y, 0.6f);
        EXPECT_NEAR(t->position().x, mark->position().x, 1e-3f);
        EXPECT_NEAR(t->position().y, mark->position().y, 1e-3f);
        auto* eating = dish->GetComponent<game::SelectionSceneEating>();
        ASSERT_NE(eating, nullptr);
        EXPECT_EQ(eating->eatNow.get(), table->eatNow.get());
        EXPECT_EQ(eating->sfx.get(), h_->Find("Sfx")->GetComponent<game::Sfx>());
        EXPECT_EQ(table->placedCount(), 1);

        // The others keep their buttons; no feast for one dish.
        for (const DishCase& other : kDishes)
            if (other.flag != d.flag) {
                EXPECT_TRUE(h_->Find(other.button)->activeSelf()) << other.button;
            }
        EXPECT_FALSE(Constants::allItemsDone);
        EXPECT_TRUE(Active("Canvas/Frame/Settings Button"));
        EXPECT_TRUE(table->IsInvoking("AnimateTags"));
    }
}

TEST_F(SelectionSceneTest, AllEightMakeTheFeast) {
    ASSERT_NE(MakeDoneItems(), nullptr);
    engine::Ref<game::FakeAds> ads = game::FakeAds::Create();
    AllDone();
    SelectionScene* table = Visit();
    ASSERT_NE(table, nullptr);

    EXPECT_EQ(table->placedCount(), 8);
    EXPECT_TRUE(Constants::allItemsDone);
    for (const DishCase& d : kDishes) {
        EXPECT_FALSE(h_->Find(d.button)->activeSelf()) << d.button;
        EXPECT_TRUE(h_->Find(d.finalName)->activeSelf()) << d.finalName;
    }
    EXPECT_FALSE(Active("Canvas/Frame/Settings Button"));
    EXPECT_FALSE(Active("Canvas/Logo"));
    for (const char* on : {"Canvas/Final Menu", "Canvas/Rays", "Canvas/Glitter Particles", "Canvas/Eat Now"})
        EXPECT_TRUE(Active(on)) << on;
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->bannersHidden, 1);
    EXPECT_EQ(ads->interstitials, 1);

    // No tag moves, now or later.
    EXPECT_FALSE(table->IsInvoking("AnimateTags"));
    h_->Advance(2.0);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(TagScale(i), 1.0f) << i;
}

TEST_F(SelectionSceneTest, TheRateOfferComesOnEveryOtherReturnFromPlay) {
    struct Case {
        int rateCount;
        int fromGamePlay;
        bool offered;
    };
    const Case cases[] = {{0, 1, true}, {1, 1, false}, {2, 1, true}, {0, 0, false}, {3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Rate Count " << c.rateCount << ", isFromGamePlay " << c.fromGamePlay);
        Prefs::SetInt("Rate Count", c.rateCount);
        Prefs::SetInt("isFromGamePlay", c.fromGamePlay);
        ASSERT_NE(Visit(), nullptr);
        EXPECT_EQ(Prefs::GetInt("Rate Count", -1), c.rateCount + 1);
        EXPECT_EQ(Prefs::GetInt("isFromGamePlay", -1), 1);
        h_->Advance(0.6);
        EXPECT_EQ(Dialogs()->visible(), nullptr);
        h_->Advance(0.1);
        GameObject* rate = c.offered ? Dialogs()->rateDialog.get() : nullptr;
        EXPECT_EQ(Dialogs()->visible(), rate);
        if (rate) Tap("Canvas/Frame/Dialogs/Rate Dialog/Panel/No Button");
    }
}

TEST_F(SelectionSceneTest, ThePageFadeBlocksTouchesForItsFirstHalf) {
    SelectionScene* table = Visit();
    ASSERT_NE(table, nullptr);
    h_->Advance(0.6);  // past the frame's own fade in
    engine::Image* cover = h_->Find("Canvas/Black Bg")->GetComponent<engine::Image>();

    Tap("Next Arrow");
    const double clicked = h_->now();
    EXPECT_TRUE(Active("Canvas/Blocker"));
    EXPECT_TRUE(Active("Canvas/Black Bg"));
    // Half way into the dark a dish tap is swallowed.
    h_->Advance(0.15);
    EXPECT_GT(cover->color.a, 0.2f);
    Tap("Dumplings");
    h_->Frame();
    EXPECT_EQ(SceneManager::activeSceneName(), kScene);
    EXPECT_TRUE(Constants::nextScene.empty());

    // At full black the second page is there and taps go through; the cover lifts by 0.7 s.
    h_->AdvanceUntil([&] { return !Active("Canvas/Blocker"); }, 0.3);
    EXPECT_NEAR(h_->now() - clicked, 0.35, 1.5 * engine::Driver::kStep);
    EXPECT_TRUE(Active("Canvas/New Selection"));
    EXPECT_TRUE(Active("Canvas/Back Btn"));
    EXPECT_TRUE(Active("Canvas/Black Bg"));
    EXPECT_GT(cover->color.a, 0.9f);
    h_->Advance(0.4);
    EXPECT_FALSE(Active("Canvas/Black Bg"));

    // And back: the same fade, the first page uncovered at its middle.
    Tap("Back Btn");
    EXPECT_TRUE(Active("Canvas/Blocker"));
    h_->Advance(0.3);
    EXPECT_TRUE(Active("Canvas/New Selection"));
    h_->Advance(0.1);
    EXPECT_FALSE(Active("Canvas/New Selection"));
    EXPECT_FALSE(Active("Canvas/Back Btn"));
    EXPECT_FALSE(Active("Canvas/Blocker"));
    h_->Advance(0.4);
    EXPECT_FALSE(Active("Canvas/Black Bg"));
}

TEST_F(SelectionSceneTest, ChoosingTeaParksTheFinishedDishesAndGoesThroughTheLoadingScene) {
    // Made from the template in this visit, so choosing is what makes it survive.
    Constants::noodlesDone = true;
    SelectionScene* table = Visit();
    ASSERT_NE(table, nullptr);
    GameObject* finalNoodles = h_->Find("Final Noodles");
    const Vec3 noodlesAt = finalNoodles->transform()->position();
    GameObject* doneItems = DoneItems();
    ASSERT_NE(doneItems, nullptr);
    EXPECT_NE(doneItems->scene(), engine::World::survivors());
    // Left at 1 by the visit; the choice must write it, not rely on that.
    Prefs::SetInt("isFromGamePlay", 0);
    h_->Advance(0.6);
    h_->SoundsPlayed();

    // The click alone, so the scene it leaves can still be looked at before the frame ends.
    h_->Find("Tea")->GetComponent<engine::Button>()->Click();
    ASSERT_EQ(SceneManager::activeSceneName(), kScene);
    EXPECT_TRUE(Active("Canvas/Black Bg"));
    EXPECT_EQ(Constants::nextScene, "Boiling Water Scene");
    EXPECT_TRUE(Constants::showAdOnLoad);
    EXPECT_EQ(Prefs::GetInt("isFromGamePlay", -1), 1);
    auto sounds = h_->SoundsPlayed();
    ASSERT_FALSE(sounds.empty());
    EXPECT_NE(sounds[0].find("button_click"), std::string::npos);

    // The finished noodles are back in the container where they stood, hidden; it survives.
    EXPECT_EQ(finalNoodles->transform()->parent(), doneItems->transform());
    EXPECT_FALSE(finalNoodles->activeSelf());
    EXPECT_NEAR(finalNoodles->transform()->position().x, noodlesAt.x, 1e-3f);
    EXPECT_NEAR(finalNoodles->transform()->position().y, noodlesAt.y, 1e-3f);
    EXPECT_EQ(doneItems->transform()->parent(), nullptr);
    EXPECT_EQ(doneItems->scene(), engine::World::survivors());

    h_->Frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "LoadingScene");
    ASSERT_TRUE(h_->AdvanceUntil([] { return SceneManager::activeSceneName() == "Boiling Water Scene"; }, 3.0));
    ASSERT_EQ(DoneItems(), doneItems);

    // The next visit takes the same container and stands the noodles on the table again.
    table = Visit();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->doneItems.get(), doneItems);
    int containers = 0;
    engine::World::ForEachRoot([&](GameObject* root) {
        if (root->name() == "Done Items") ++containers;
        return true;
    });
    EXPECT_EQ(containers, 1);
    EXPECT_TRUE(finalNoodles->activeInHierarchy());
    EXPECT_FALSE(h_->Find("Canvas/First Selection/Noodles")->activeSelf());
}

// Whatever way the player leaves the table, the finished tea goes back into "Done Items",
// which outlives the scene, and stands on the table again at the next visit.
TEST_F(SelectionSceneTest, EveryWayOfLeavingTheTableKeepsTheFinishedDishes) {
    struct Case {
        const char* way;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a dish choice", [this] { Tap("Noodles"); }},
        {"home",
         [this] {
             Tap("Canvas/Frame/Settings Button");
             h_->Advance(0.6);
             Tap("Home Button");
             Tap("Canvas/Frame/Dialogs/Main Menu Dialog/Panel/Yes Button");
         }},
        {"restart",
         [this] {
             Tap("Canvas/Frame/Settings Button");
             h_->Advance(0.6);
             Tap("Restart Button");
             Tap("Canvas/Frame/Dialogs/Restart Dialog/Panel/Yes Button");
         }},
        {"the next button",
         [this] {
             auto* settings = h_->Find("Canvas/Frame/Settings Button")->GetComponent<game::SettingsButton>();
             settings->ShowNextButton("MainMenuScene", false);
             Tap("Canvas/Frame/Next Button");
         }},
        {"from the second page", [this] {
             Tap("Next Arrow");
             h_->Advance(0.8);
             Tap("Rice");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Constants::Reset();
        h_.reset();
        h_ = std::make_unique<support::Harness>();
        // Kept across loads already, as after the first dish chain.
        ASSERT_NE(MakeDoneItems(), nullptr);
        Constants::teaDone = true;
        engine::Ref<SelectionScene> left = Visit();
        ASSERT_TRUE(left);
        h_->Advance(0.6);  // past the frame's fade in
        engine::Ref<GameObject> tea = h_->Find("Final Tea");
        ASSERT_TRUE(tea);
        ASSERT_TRUE(tea->activeInHierarchy());

        c.leave();
        ASSERT_TRUE(h_->AdvanceUntil([&] { return !left; }, 1.0)) << "the table was not left";
        GameObject* doneItems = DoneItems();
        ASSERT_NE(doneItems, nullptr);
        EXPECT_EQ(doneItems->scene(), engine::World::survivors());
        ASSERT_TRUE(tea) << "the finished tea died with the table";
        EXPECT_EQ(tea->transform()->parent(), doneItems->transform());

        const int errors = engine::Log::ErrorCount();
        SelectionScene* table = Visit();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(engine::Log::ErrorCount(), errors);
        EXPECT_EQ(table->placedCount(), 1);
        EXPECT_TRUE(tea && tea->activeInHierarchy());
        EXPECT_EQ(table->doneItems.get(), doneItems);
        EXPECT_FALSE(h_->Find("Canvas/First Selection/Tea")->activeSelf());
    }
}

TEST_F(SelectionSceneTest, EveryDishChoiceStoresItsVariantAndItsFirstStation) {
    struct Case {
        void (SelectionScene::*choose)();
        const char* key;
        const char* value;
        const char* scene;
    };
    const Case cases[] = {
        {&SelectionScene::TeaClicked, nullptr, nullptr, "Boiling Water Scene"},
        {&SelectionScene::NoodlesClicked, "Noodles", "Egg", "Noodles Boiling Scene"},
        {&SelectionScene::SoupClicked, "Noodles", "", "Soup Making Scene"},
        {&SelectionScene::DumplingsClicked, "Scene", "Dumplings", "Ingredients Scene"},
        {&SelectionScene::SpringRollsClicked, "Scene", "Rolls", "Ingredients Scene"},
        {&SelectionScene::SoupNoodlesClicked, "Noodles", "Soup", "Soup Noodles Boiling Scene"},
        {&SelectionScene::RiceClicked, "Scene", "Rice", "Rice Making Scene"},
        {&SelectionScene::OrangeChickenClicked, "Scene", "Chicken", "Marinating Scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Constants::Reset();
        Prefs::SetString("Scene", "unset");
        Prefs::SetString("Noodles", "unset");
        SelectionScene* table = Visit();
        ASSERT_NE(table, nullptr);
        (table->*c.choose)();
        EXPECT_EQ(Constants::nextScene, c.scene);
        EXPECT_TRUE(Constants::showAdOnLoad);
        if (c.key) {
            EXPECT_EQ(Prefs::GetString(c.key, "?"), c.value);
        }
        // Only its own key changes.
        for (const char* key : {"Scene", "Noodles"})
            if (!c.key || std::string(key) != c.key) {
                EXPECT_EQ(Prefs::GetString(key, "?"), "unset") << key;
            }
        h_->Frame();
        EXPECT_EQ(SceneManager::activeSceneName(), "LoadingScene");
    }
}

TEST_F(SelectionSceneTest, ADishOnTheSecondPageIsChosenByItsButton) {
    ASSERT_NE(Visit(), nullptr);
    h_->Advance(0.6);
    Tap("Next Arrow");
    h_->Advance(0.4);
    Tap("Rice");
    EXPECT_EQ(Prefs::GetString("Scene", ""), "Rice");
    EXPECT_EQ(Constants::nextScene, "Rice Making Scene");
}

TEST_F(SelectionSceneTest, TheFinishedDishesAreEatenOnlyAtTheFeast) {
    // One dish done: a tap on it does nothing.
    Constants::teaDone = true;
    ASSERT_NE(Visit(), nullptr);
    h_->Advance(0.6);
    auto* tea = h_->Find("Final Tea")->GetComponent<game::SelectionSceneEating>();
    ASSERT_NE(tea, nullptr);
    ASSERT_NE(tea->teaInCup.get(), nullptr);
    const float full = tea->teaInCup->transform()->localPosition().y;
    h_->SoundsPlayed();
    Tap("Final Tea");
    h_->Advance(1.0);
    EXPECT_FLOAT_EQ(tea->teaInCup->transform()->localPosition().y, full);
    EXPECT_TRUE(h_->SoundsPlayed().empty());

    // The feast: a sip hides the prompt, a bite lands on its plate.
    Constants::Reset();
    AllDone();
    ASSERT_NE(Visit(), nullptr);
    h_->Advance(0.6);
    EXPECT_TRUE(Active("Canvas/Eat Now"));
    tea = h_->Find("Final Tea")->GetComponent<game::SelectionSceneEating>();
    Tap("Final Tea");
    EXPECT_TRUE(tea->slurping());
    EXPECT_FALSE(Active("Canvas/Eat Now"));
    h_->Advance(1.0);
    EXPECT_NEAR(tea->teaInCup->transform()->localPosition().y, full - 52.5f, 1e-3f);

    auto* noodles = h_->Find("Final Noodles")->GetComponent<game::SelectionSceneEating>();
    ASSERT_NE(noodles->plate.get(), nullptr);
    const int marks = noodles->plate->childCount();
    Tap("Final Noodles");
    EXPECT_EQ(noodles->plate->childCount(), marks + 1);
}

TEST_F(SelectionSceneTest, TheFeastMenuHandsOnToTheHiddenSettingsButton) {
    AllDone();
    ASSERT_NE(Visit(), nullptr);
    h_->Advance(0.6);
    auto* menu = h_->Find("Canvas/Final Menu")->GetComponent<game::FinalMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->settingsButton.get(), nullptr);

    Tap("Canvas/Final Menu/Menu/Home Button");
    EXPECT_EQ(Dialogs()->visible(), Dialogs()->mainMenuDialog.get());
    Tap("Canvas/Frame/Dialogs/Main Menu Dialog/Panel/No Button");
    EXPECT_EQ(Dialogs()->visible(), nullptr);

    const size_t urls = engine::Application::openedUrls().size();
    Tap("Canvas/Final Menu/Menu/Like Button");
    ASSERT_TRUE(game::AnswerGate());
    Tap("Canvas/Final Menu/Menu/Rate Button");
    ASSERT_TRUE(game::AnswerGate());
    EXPECT_EQ(engine::Application::openedUrls().size(), urls + 2);

    // The camera takes the menu away only for the call; the snapshot then stands over the feast.
    Tap("Canvas/Final Menu/Menu/Camera Button");
    EXPECT_TRUE(Active("Canvas/Final Menu/Menu"));
    EXPECT_TRUE(h_->AdvanceUntil([&] { return Active("Canvas/Frame/Snapshot/Stuff"); }, 1.5));

    // Without its settings button the menu says so instead of doing nothing silently.
    menu->settingsButton = nullptr;
    engine::Log::ExpectError("FinalMenu.settingsButton is not set");
    const int errors = engine::Log::ErrorCount();
    menu->RateClicked();
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
}

}  // namespace
