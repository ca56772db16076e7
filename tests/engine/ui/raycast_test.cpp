/*
 * Checks which objects lie under a point and in what order, topmost first. Each test builds panels
 * in a UiWorld, and HitsAt turns a point in UI units into screen pixels, runs the raycast and
 * reduces the hits to names, so order and membership are compared at once. The queries follow
 * changes directly with no frame between, so the tests also pin down that a raycast sees the
 * current hierarchy, transforms, masks and groups.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/mask.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::UiWorld;

namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& hits) {
    std::vector<std::string> out;
    for (GameObject* go : hits) out.push_back(go->name());
    return out;
}

// UI points are measured from the screen's centre, so (100, 0) is cast at pixel (740, 360).
std::vector<std::string> HitsAt(Vec2 ui) {
    return Names(EventSystem::RaycastAll(UiWorld::Screen(ui)));
}

using Names_ = std::vector<std::string>;

TEST(Raycast, LaterSiblingsAndChildrenAreOnTop) {
    UiWorld w;
    GameObject* back = w.Panel("Back", {0, 0}, {400, 400});
    w.Panel("Child", {50, 0}, {100, 100}, back);
    w.Panel("Front", {100, 0}, {100, 100});
    // Child spans x 0 to 100 and Front 50 to 150. The point lies on Child's right edge, so this
    // also requires that an edge counts as inside.
    EXPECT_EQ(HitsAt({100, 0}), (Names_{"Front", "Child", "Back"}));
    EXPECT_EQ(HitsAt({20, 0}), (Names_{"Child", "Back"}));
    EXPECT_EQ(HitsAt({-190, 190}), (Names_{"Back"}));
    EXPECT_EQ(HitsAt({-210, 0}), (Names_{}));

    // Moving a sibling moves it in the order too.
    back->transform()->SetAsLastSibling();
    // Child moves along with its parent, so both now come before Front.
    EXPECT_EQ(HitsAt({100, 0}), (Names_{"Child", "Back", "Front"}));
}

TEST(Raycast, OnlyLiveTargetsAreHit) {
    // The four panels made after Back would be above it at this point; each is ruled out for a
    // different reason, leaving Back alone.
    UiWorld w;
    w.Panel("Back", {0, 0}, {400, 400});
    GameObject* off = w.Panel("Switched Off", {0, 0}, {100, 100});
    GameObject* hidden = w.Panel("Hidden", {0, 0}, {100, 100});
    GameObject* deaf = w.Panel("Not A Target", {0, 0}, {100, 100});
    GameObject* flat = w.Panel("Flat", {0, 0}, {100, 100});
    off->GetComponent<Image>()->SetEnabled(false);
    hidden->SetActive(false);
    deaf->GetComponent<Image>()->raycastTarget = false;
    // A zero x scale squashes the rect to a line through the tested point, which must still not
    // count as a hit.
    flat->transform()->SetLocalScale({0, 1, 1});
    EXPECT_EQ(HitsAt({0, 0}), (Names_{"Back"}));
}

TEST(Raycast, RotatedAndScaledRectsAreHitWhereTheyAreSeen) {
    UiWorld w;
    GameObject* bar = w.Panel("Bar", {0, 0}, {200, 20});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the 200 x 20 bar covers x -10 to 10 and y -100 to 100.
    EXPECT_EQ(HitsAt({0, 90}), (Names_{"Bar"}));
    EXPECT_EQ(HitsAt({90, 0}), (Names_{}));
    bar->transform()->SetLocalScale({0.5f, 1, 1});  // along its own x, now the screen's y
    // Halved along its length, the bar reaches only to y 50, so 40 is on it and 60 is not.
    EXPECT_EQ(HitsAt({0, 40}), (Names_{"Bar"}));
    EXPECT_EQ(HitsAt({0, 60}), (Names_{}));
}

TEST(Raycast, MasksClipTheirSubtreeUntilRemoved) {
    UiWorld w;
    GameObject* pot = w.Panel("Pot", {0, 0}, {100, 100});
    pot->AddComponent<Mask>();
    GameObject* water = w.Panel("Water", {0, 0}, {300, 300}, pot);
    w.Panel("Drop", {0, 0}, {20, 20}, water);
    // Made last, so it has to be moved to the front of the siblings to lie beneath the pot.
    w.Panel("Floor", {0, 0}, {600, 600})->transform()->SetAsFirstSibling();

    EXPECT_EQ(HitsAt({0, 0}), (Names_{"Drop", "Water", "Pot", "Floor"}));
    EXPECT_EQ(HitsAt({120, 0}), (Names_{"Floor"}));  // on the water, outside the pot

    // A mask whose own graphic is hidden still clips and still takes the pointer.
    pot->GetComponent<Mask>()->showMaskGraphic = false;
    EXPECT_EQ(HitsAt({120, 0}), (Names_{"Floor"}));
    EXPECT_EQ(HitsAt({40, 0}), (Names_{"Water", "Pot", "Floor"}));

    World::Destroy(pot->GetComponent<Mask>());
    // Water spans 150 either way and is hit again at 120; Pot ends at 50 and so stays out of the
    // list.
    EXPECT_EQ(HitsAt({120, 0}), (Names_{"Water", "Floor"}));
}

TEST(Raycast, NestedMasksClipToEveryOneAbove) {
    UiWorld w;
    // Outer and Inner are plain rects without an image: they clip but are never in the list
    // themselves.
    GameObject* outer = w.Rect("Outer", {0, 0}, {100, 100});
    outer->AddComponent<Mask>();
    GameObject* inner = w.Rect("Inner", {50, 0}, {100, 100}, outer);
    inner->AddComponent<Mask>();
    // Positions add up through the parents. Outer covers x -50 to 50, Inner 0 to 100, and Content
    // is centred at 50 - 50 = 0 and covers -200 to 200, so only x 0 to 50 is inside both masks.
    w.Panel("Content", {-50, 0}, {400, 400}, inner);
    EXPECT_EQ(HitsAt({25, 0}), (Names_{"Content"}));
    EXPECT_EQ(HitsAt({-25, 0}), (Names_{}));  // inside the outer mask only
    EXPECT_EQ(HitsAt({75, 0}), (Names_{}));   // inside the inner mask only
}

TEST(Raycast, AGroupThatDoesNotBlockHidesItsSubtree) {
    UiWorld w;
    w.Panel("Floor", {0, 0}, {600, 600});
    GameObject* menu = w.Panel("Menu", {0, 0}, {200, 200});
    w.Panel("Item", {0, 0}, {50, 50}, menu);
    CanvasGroup* group = menu->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitsAt({0, 0}), (Names_{"Item", "Menu", "Floor"}));

    group->blocksRaycasts = false;
    // The group's own panel goes as well as its child, and the pointer reaches what lies behind.
    EXPECT_EQ(HitsAt({0, 0}), (Names_{"Floor"}));

    // A disabled group decides nothing.
    group->SetEnabled(false);
    EXPECT_EQ(HitsAt({0, 0}), (Names_{"Item", "Menu", "Floor"}));
}

TEST(Raycast, SurvivorsAreDrawnOverTheScene) {
    UiWorld w;
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>();
    w.Panel("Curtain", {0, 0}, {100, 100}, overlay);
    DontDestroyOnLoad(overlay);
    // By root order alone Stage would now be on top; the canvas kept across loads must still win.
    w.canvas->transform()->SetAsLastSibling();
    w.Panel("Stage", {0, 0}, {100, 100});
    EXPECT_EQ(HitsAt({0, 0}), (Names_{"Curtain", "Stage"}));
}

}  // namespace
