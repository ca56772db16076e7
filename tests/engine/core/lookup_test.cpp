/*
 * Checks how objects are found by name, path and tag, and components by type, on one object, down
 * its subtree, up its ancestors or in the whole world. SetUp builds the same small tree for each
 * test, with a derived component type, an inactive object that has a child, and a disabled
 * component. Searches go in hierarchy order, a parent before its children. Inactive objects are
 * left out unless a search is told to include them, while a disabled component still counts.
 * Objects marked for destruction drop out at once, before the frame that removes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

using engine::GameObject;
using engine::World;

// Has no behaviour of its own; the tests only need its type and that of Ladle, which derives from
// it.
class Utensil : public engine::Script {
    ENGINE_COMPONENT(Utensil)
};
void Utensil::Describe(engine::TypeInfo<Utensil>& t) {
    t.Base<engine::Script>();
}
ENGINE_REGISTER(Utensil)

class Ladle : public Utensil {
    ENGINE_COMPONENT(Ladle)
};
void Ladle::Describe(engine::TypeInfo<Ladle>& t) {
    // Names Utensil and not Script, in step with the C++ base; a search for Utensil is expected to
    // turn up Ladles too.
    t.Base<Utensil>();
}
ENGINE_REGISTER(Ladle)

template <typename T>
std::vector<std::string> Names(const std::vector<T*>& items) {
    std::vector<std::string> out;
    // One entry per item, so an object with two matching components is listed twice. It serves
    // lists of objects as well as of components.
    for (auto* i : items) out.push_back(i->name());
    return out;
}

using Names_t = std::vector<std::string>;

// Kitchen
//   Shelf        Utensil, Ladle
//     Drawer     (inactive) Ladle
//       Box      Utensil
//     Hook       Ladle (disabled)
//   Sink         tag "Wet"
// Garden         tag "Wet", Utensil
class LookupTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears away what an earlier test left, survivors included, before the tree is built.
        World::Reset();
        kitchen = GameObject::Create("Kitchen");
        shelf = GameObject::Create("Shelf", kitchen->transform());
        shelf->AddComponent<Utensil>();
        shelfLadle = shelf->AddComponent<Ladle>();
        drawer = GameObject::Create("Drawer", shelf->transform());
        drawer->AddComponent<Ladle>();
        box = GameObject::Create("Box", drawer->transform());
        box->AddComponent<Utensil>();
        // Box keeps its own active flag but sits below Drawer, so it counts as inactive too.
        drawer->SetActive(false);
        hook = GameObject::Create("Hook", shelf->transform());
        // Only the component is disabled; the object Hook stays active and can be found by name.
        hook->AddComponent<Ladle>()->SetEnabled(false);
        sink = GameObject::Create("Sink", kitchen->transform());
        sink->SetTag("Wet");
        garden = GameObject::Create("Garden");
        garden->SetTag("Wet");
        garden->AddComponent<Utensil>();
    }
    // Plain pointers do not turn null when their object is destroyed, so a test must not use one
    // after that.
    GameObject *kitchen, *shelf, *drawer, *box, *hook, *sink, *garden;
    Ladle* shelfLadle;
};

TEST_F(LookupTest, FindByNameOrPathSeesActiveObjectsOnly) {
    struct Case {
        // A single name matches at any depth, while a query with a slash is followed down from a
        // root.
        const char* query;
        GameObject* expected;
    } cases[] = {
        {"Shelf", shelf},
        {"Kitchen/Shelf", shelf},
        {"Kitchen/Shelf/Hook", hook},
        {"Garden", garden},
        {"Drawer", nullptr},
        {"Box", nullptr},
        {"Kitchen/Shelf/Drawer", nullptr},
        {"Kitchen/Shelf/Drawer/Box", nullptr},
        {"Shelf/Hook", nullptr},  // a path starts at a root
        {"Kitchen/Cupboard", nullptr},
        {"Nowhere", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;

    // Same name twice: the first in hierarchy order; a survivor is found too.
    auto* second = GameObject::Create("Shelf");
    // The new Shelf is a root after Kitchen, so the one inside Kitchen is met first; once that is
    // inactive the search goes on to the new one.
    EXPECT_EQ(GameObject::Find("Shelf"), shelf);
    shelf->SetActive(false);
    EXPECT_EQ(GameObject::Find("Shelf"), second);
    auto* kept = GameObject::Create("Kept");
    World::DontDestroyOnLoad(kept);
    EXPECT_EQ(GameObject::Find("Kept"), kept);

    // Two roots of one name: the path goes on to the one that has it.
    auto* kitchen2 = GameObject::Create("Kitchen");
    auto* pantry = GameObject::Create("Pantry", kitchen2->transform());
    // The first Kitchen has no Pantry, so the search must not give up there but try the next root
    // of that name.
    EXPECT_EQ(GameObject::Find("Kitchen/Pantry"), pantry);
}

TEST_F(LookupTest, FindByTagSeesActiveObjectsOnly) {
    EXPECT_EQ(GameObject::FindWithTag("Wet"), sink);
    // Sink is deeper in the tree but belongs to the first root, so it comes before Garden.
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Wet")), (Names_t{"Sink", "Garden"}));
    sink->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Wet"), garden);
    // Box lies below the inactive Drawer, so its new tag does not bring it into the result.
    box->SetTag("Wet");
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Wet")), (Names_t{"Garden"}));
    EXPECT_EQ(GameObject::FindWithTag("Dry"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Dry").empty());
}

TEST_F(LookupTest, ComponentLookupsDownAndUpTheHierarchy) {
    // Derived types count as their base.
    EXPECT_EQ(shelf->GetComponent<Ladle>(), shelfLadle);
    // Two: the Utensil itself and the Ladle derived from it.
    EXPECT_EQ(shelf->GetComponents<Utensil>().size(), 2u);
    EXPECT_EQ(shelf->GetComponent(Ladle::StaticType()), shelfLadle);
    EXPECT_NE(shelf->GetComponent(Utensil::StaticType()), nullptr);
    EXPECT_EQ(sink->GetComponent<Utensil>(), nullptr);
    EXPECT_EQ(sink->GetComponent(Utensil::StaticType()), nullptr);

    struct Case {
        GameObject* from;
        bool includeInactive;
        Names_t all;
    } cases[] = {
        {kitchen, false, {"Shelf", "Shelf", "Hook"}},
        {kitchen, true, {"Shelf", "Shelf", "Drawer", "Box", "Hook"}},
        {drawer, false, {}},  // an inactive object finds nothing in itself when not asked
        {drawer, true, {"Drawer", "Box"}},
        {sink, true, {}},
    };
    for (const auto& c : cases) {
        GameObject* from = c.from;
        SCOPED_TRACE(engine::Str(from->name(), c.includeInactive ? " with inactive" : ""));
        // The full list is the yardstick for the other two calls: the first and last component
        // found must be its two ends, or null when it is empty.
        auto all = from->GetComponentsInChildren<Utensil>(c.includeInactive);
        EXPECT_EQ(Names(all), c.all);
        Utensil* first = from->GetComponentInChildren<Utensil>(c.includeInactive);
        Utensil* last = from->GetLastComponentInChildren<Utensil>(c.includeInactive);
        EXPECT_EQ(first, all.empty() ? nullptr : all.front());
        EXPECT_EQ(last, all.empty() ? nullptr : all.back());
    }
    EXPECT_EQ(kitchen->GetComponentInChildren<Ladle>(true)->name(), "Shelf");
    // The search begins with the object it is called on, whose Ladle counts as a Utensil, before
    // it goes down to Box.
    EXPECT_EQ(drawer->GetComponentInChildren<Utensil>(true), drawer->GetComponent<Ladle>());

    EXPECT_EQ(box->GetComponentInParent<Utensil>(), box->GetComponent<Utensil>())
        << "its own object comes first";
    // Box has no Ladle, so the search climbs to Drawer; going upwards, an inactive object is found
    // without asking.
    EXPECT_EQ(box->GetComponentInParent<Ladle>()->name(), "Drawer");
    EXPECT_EQ(hook->GetComponentInParent<Utensil>()->name(), "Hook") << "a disabled component is still found";
    EXPECT_EQ(sink->GetComponentInParent<Utensil>(), nullptr);
    EXPECT_EQ(box->GetComponentInParent<engine::Transform>(), box->transform());

    EXPECT_EQ(GameObject::FindObjectOfType<Ladle>(), shelfLadle);
    World::DestroyImmediate(shelf->GetComponent<Utensil>());
    World::DestroyImmediate(shelfLadle);
    // With both of Shelf's components gone, the next in order would be Drawer's, which is
    // inactive, so Hook's disabled Ladle is the answer.
    EXPECT_EQ(GameObject::FindObjectOfType<Utensil>()->name(), "Hook");
    shelf->SetActive(false);
    // Hook went inactive together with Shelf.
    EXPECT_EQ(GameObject::FindObjectOfType<Utensil>()->name(), "Garden");
    // With inactive objects included, Drawer comes before Hook.
    EXPECT_EQ(GameObject::FindObjectOfType<Utensil>(true)->name(), "Drawer");
    garden->SetActive(false);
    // The Ladles that remain are on Drawer and Hook, both below the inactive Shelf.
    EXPECT_EQ(GameObject::FindObjectOfType<Ladle>(), nullptr);
}

TEST_F(LookupTest, ObjectsOnTheirWayOutAreNotFound) {
    World::Destroy(shelf);
    // Marking Shelf covers its whole subtree at once, and asking for inactive objects does not
    // bring it back.
    EXPECT_EQ(kitchen->GetComponentInChildren<Utensil>(true), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Utensil>()->name(), "Garden");
    World::Destroy(garden->GetComponent<Utensil>());
    EXPECT_EQ(garden->GetComponent<Utensil>(), nullptr);
    // Only Garden's component was marked here, not the object; with it the last Utensil drops out,
    // before a frame has run.
    EXPECT_EQ(GameObject::FindObjectOfType<Utensil>(true), nullptr);
    World::Step(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Kitchen/Shelf"), nullptr);
    // Sink is the child that remains.
    EXPECT_EQ(kitchen->transform()->childCount(), 1);
    // What is left on Garden is its Transform, which counts as a component.
    EXPECT_EQ(garden->components().size(), 1u);
}

TEST_F(LookupTest, PathsNameEveryAncestor) {
    // The path is given for an inactive object as well, although Find returns null for that same
    // path.
    EXPECT_EQ(box->Path(), "Kitchen/Shelf/Drawer/Box");
    EXPECT_EQ(garden->Path(), "Garden");
    EXPECT_EQ(box->transform()->root(), kitchen->transform());
    EXPECT_EQ(box->Parent(), drawer);
    EXPECT_EQ(box->scene(), World::activeScene());
}

}  // namespace
