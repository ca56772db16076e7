// Finished dishes as text and back: the copy is the dish, field for field and pose for pose;
// what it points at inside itself is its own; what lay outside comes back empty; a record that
// cannot be read makes nothing and says which line is wrong.
#include "game/frame/dish_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "game/frame/done_items.h"
#include "game/frame/sfx.h"
#include "game/menus/selection_scene_eating.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Transform;
using game::DishRecord;
using game::DoneItems;
using game::SelectionSceneEating;

struct DishRecordTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("Probe End"));
        box = engine::Instantiate(engine::Resources::Prefab(DoneItems::kPrefab));
        ASSERT_NE(box, nullptr);
    }
    GameObject* Dish(const std::string& name) { return DoneItems::Child(box, name)->gameObject(); }
    int Roots() {
        int n = 0;
        engine::World::ForEachRoot([&](GameObject*) { return ++n, true; });
        return n;
    }
    static std::string Text(const GameObject* dish) {
        std::string out;
        DishRecord::Write(dish, out);
        return out;
    }

    support::Harness h;
    GameObject* box = nullptr;
};

// Two dishes, one of them changed as a child changes it (a picture swapped, a part turned and
// grown, a part hidden, a name with a quote): both come back in order, each the same as its
// original, pointing at its own parts and calling its own operations.
TEST_F(DishRecordTest, DishesComeBackAsTheyWere) {
    GameObject* tea = Dish("Final Tea");
    GameObject* rice = Dish("Final Rice");
    Transform* mound = rice->transform()->Find("Rice");
    mound->SetLocalEulerAngles({0, 0, 12.5f});
    mound->SetLocalScale({1.1f, 0.9f, 1});
    mound->SetAnchoredPosition({-3.25f, 40.125f});
    mound->gameObject()->SetName("Rice \"heaped\"\\");
    rice->transform()->Find("Bowl")->gameObject()->SetActive(false);
    // Handed over by a table: not the dish's own, so not kept.
    GameObject* sfx = GameObject::Create("Sfx");
    rice->GetComponent<SelectionSceneEating>()->sfx = sfx->AddComponent<game::Sfx>();

    const std::string text = Text(tea) + Text(rice);
    std::vector<GameObject*> copies;
    std::string why;
    ASSERT_TRUE(DishRecord::Read(text, box->transform(), copies, why)) << why;
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->transform()->parent(), box->transform());

    EXPECT_EQ(Text(copies[0]), Text(tea));
    EXPECT_EQ(Text(copies[1]), Text(rice));
    EXPECT_EQ(copies[1]->transform()->Find("Rice \"heaped\"\\")->localEulerAngles().z, 12.5f);

    auto* eating = copies[0]->GetComponent<SelectionSceneEating>();
    EXPECT_EQ(eating->teaInCup.get(), copies[0]->transform()->Find("Tea Well/Tea In Cup")->gameObject());
    EXPECT_EQ(copies[1]->GetComponent<SelectionSceneEating>()->sfx.get(), nullptr);
    const auto& calls = copies[0]->GetComponent<engine::Button>()->onClick.persistentCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target.Raw(), eating);
    EXPECT_EQ(calls[0].method->name, "DrinkTea");
}

// A record this build cannot read makes nothing at all, and names the line and the fault.
TEST_F(DishRecordTest, ABadRecordMakesNothing) {
    const std::string good = Text(Dish("Final Noodles"));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {replaced("component \"Button\"", "component \"Toaster\""), "no component type \"Toaster\""},
        {replaced("field \"plate\"", "field \"platter\""), "has no field \"platter\""},
        {replaced("field \"plate\" @3", "field \"plate\" @9"), "\"@9\" names no object of the dish"},
        {replaced("field \"plate\" @3", "field \"plate\" @3 @2"), "more than SelectionSceneEating.plate holds"},
        {replaced("\"Bite\"", "\"Gobble\""), "SelectionSceneEating.Gobble, which is no operation"},
        {replaced("scale 1 1 1", "scale 1 one 1"), "expects a number, got \"one\""},
        {replaced("object 1 \"Bowl\"", "object 3 \"Bowl\""), "an object at depth 3 under nothing"},
        {replaced("object 1 \"Bowl\"", "object 1 \"Bowl"), "a quoted text is not closed"},
        {"rect 0 0 1 1 0.5 0.5 0 0 1 1 0\n" + good, "\"rect\" before any object"},
        {"object 0 \"Dish\" \"\" 1\nfield \"x\" 1\n", "a field before any component"},
        {"object 0 \"Dish\" \"\" 1\nsauce 1\n", "\"sauce\" is not a line of a dish"},
    };
    const int roots = Roots();
    const int children = box->transform()->childCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<GameObject*> made;
        std::string why;
        EXPECT_FALSE(DishRecord::Read(c.text, box->transform(), made, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.rfind("line ", 0), 0u) << why;
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(Roots(), roots);
        EXPECT_EQ(box->transform()->childCount(), children);
    }
}

}  // namespace
