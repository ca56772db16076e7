/*
 * Checks when overlapping colliders report enter and exit, to whom and in what order. A test
 * builds objects with probes, gives one of them a kinematic body, steps a frame and compares the
 * probes' shared log with the expected text. Reading the log empties it, so each comparison covers
 * what happened since the one before. Other tests cover point queries and the contact count, which
 * has to return to 0 when an overlap ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "physics_probe.h"

using namespace engine;
using namespace physics_test;

namespace {

class TriggerTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The log outlives the world, so it is cleared separately, and after the reset so that
        // nothing logged on the way remains.
        TriggerProbe::Heard().clear();
    }
    void TearDown() override { World::Reset(); }
};

// The UI canvas as the game has it: 1 world unit is 72 of its units.
Transform* Canvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    Transform* t = canvas->transform();
    t->MakeRect();
    t->SetSizeDelta({Screen::kReferenceWidth, Screen::kReferenceHeight});
    const float s = 1 / Camera::kUiUnitsPerWorldUnit;
    t->SetLocalScale({s, s, s});
    t->SetLocalPosition({0, 0, Camera::kZ + Camera::kCanvasDistance});
    return t;
}

// The collider gets no size and so follows the rect, which is laid out around the pivot. Size
// {144, 72} with pivot {0, 0.5} covers 0 to 2 in world x and -0.5 to 0.5 in y.
GameObject* UiBox(const std::string& name, Transform* parent, Vec2 anchored, Vec2 size, Vec2 pivot) {
    GameObject* go = GameObject::Create(name, parent);
    Transform* t = go->transform();
    t->MakeRect();
    t->SetPivot(pivot);
    t->SetSizeDelta(size);
    t->SetAnchoredPosition(anchored);
    go->AddComponent<BoxCollider2D>();  // no size: the rect
    go->AddComponent<TriggerProbe>();
    return go;
}

// Written in sorted order to match TakeSorted. It also matches Take when the item was made first.
const char* kBothEnter = "Item enter Target, Target enter Item";
const char* kBothExit = "Item exit Target, Target exit Item";

// "Item" carries a kinematic body; whether it overlaps "Target" is decided in world space.
TEST_F(TriggerTest, ShapesOverlapOnlyWhereTheyReallyDoInTheWorld) {
    struct Case {
        const char* name;
        std::function<void()> build;
        bool overlap;
    };
    const std::vector<Case> cases = {
        {"a turned box misses a box its bounds reach",
         [] {
             Kinematic(Box("Item", {0, 0}, {2, 2}, 45));
             // The turned box covers |x| + |y| up to 1.414. The target's nearest corner is (1.4,
             // 1.4), inside the bounds but with a sum of 2.8.
             Box("Target", {1.9f, 1.9f}, {1, 1});
         },
         false},
        {"a turned box reaches with its corner",
         [] {
             Kinematic(Box("Item", {0, 0}, {2, 2}, 45));
             // The corner reaches x = 1.414 and the target starts at 1.3. Unturned, the box would
             // stop at 1.
             Box("Target", {1.8f, 0}, {1, 1});
         },
         true},
        {"a stretched box reaches sideways",
         [] {
             Kinematic(Box("Item", {0, 0}, {1, 1}, 0, {4, 1}));
             // Scaled by 4 the item reaches x = 2, past the target's edge at 1.8.
             Box("Target", {2.3f, 0}, {1, 1});
         },
         true},
        {"stretched then turned, it no longer reaches sideways",
         [] {
             Kinematic(Box("Item", {0, 0}, {1, 1}, 90, {4, 1}));
             // Scale applies before rotation, so after a quarter turn the long side points up and
             // the item reaches only 0.5 sideways.
             Box("Target", {2.3f, 0}, {1, 1});
         },
         false},
        {"stretched then turned, it reaches up",
         [] {
             Kinematic(Box("Item", {0, 0}, {1, 1}, 90, {4, 1}));
             Box("Target", {0, 2.3f}, {1, 1});
         },
         true},
        {"skewed by a stretched parent, it misses the corner of its bounds",
         [] {
             GameObject* parent = GameObject::Create("Stretch");
             parent->transform()->SetLocalScale({4, 1, 1});
             Kinematic(Box("Item", {0, 0}, {1, 1}, 45, {1, 1}, parent->transform()));
             // The turned unit box, stretched by the parent, covers |x| / 4 + |y| up to 0.707. The
             // target's nearest corner (1.9, 0.4) gives 0.875, though it lies within the bounds of
             // 2.83 by 0.707.
             Box("Target", {2.0f, 0.5f}, {0.2f, 0.2f});
         },
         false},
        {"skewed by a stretched parent, it reaches along its long axis",
         [] {
             GameObject* parent = GameObject::Create("Stretch");
             parent->transform()->SetLocalScale({4, 1, 1});
             Kinematic(Box("Item", {0, 0}, {1, 1}, 45, {1, 1}, parent->transform()));
             // Lower down, the corner (1.9, 0) gives 0.475, which is inside the same shape.
             Box("Target", {2.0f, 0.1f}, {0.2f, 0.2f});
         },
         true},
        {"boxes that only touch edge to edge",
         [] {
             Kinematic(Box("Item", {0, 0}, {1, 1}));
             // Both edges lie at x = 0.5; an overlap of zero width does not count.
             Box("Target", {1, 0}, {1, 1});
         },
         false},
        {"a UI box is its rect around the pivot",
         [] {
             Transform* canvas = Canvas();
             Kinematic(UiBox("Item", canvas, {0, 0}, {144, 72}, {0, 0.5f}));  // world x 0..2
             // The target starts at 1.85. A box centred on the pivot would end at 1 and miss it.
             Box("Target", {1.95f, 0}, {0.2f, 0.2f});
         },
         true},
        {"a UI box does not reach behind its pivot",
         [] {
             Transform* canvas = Canvas();
             Kinematic(UiBox("Item", canvas, {0, 0}, {144, 72}, {0, 0.5f}));
             // The target spans -0.25 to -0.05, which a box centred on the pivot would have
             // covered.
             Box("Target", {-0.15f, 0}, {0.2f, 0.2f});
         },
         false},
        {"a circle misses the corner of a box",
         [] {
             Kinematic(Circle("Item", {0, 0}, 1));
             // The nearest corner (0.9, 0.9) is 1.27 from the centre, beyond the radius of 1,
             // although the bounds of the two shapes overlap.
             Box("Target", {1.4f, 1.4f}, {1, 1});
         },
         false},
        {"a circle reaches the side of a box",
         [] {
             Kinematic(Circle("Item", {0, 0}, 1));
             Box("Target", {1.3f, 0}, {1, 1});
         },
         true},
        {"a small box inside a circle",
         [] {
             Kinematic(Circle("Item", {0, 0}, 1));
             // No outlines cross here, so containment alone has to count as overlap.
             Box("Target", {0.3f, 0}, {0.2f, 0.2f});
         },
         true},
        {"a circle reaches the tip of a turned box",
         [] {
             Kinematic(Circle("Item", {1.2f, 0}, 0.5f));
             // The tip at x = 1.414 reaches past the circle's centre at 1.2.
             Box("Target", {0, 0}, {2, 2}, 45);
         },
         true},
        {"a circle stays clear of a turned box's side",
         [] {
             Kinematic(Circle("Item", {1.2f, 1.2f}, 0.5f));
             // The side runs along x + y = 1.414, about 0.70 from the circle's centre and so out
             // of reach of its 0.5 radius.
             Box("Target", {0, 0}, {2, 2}, 45);
         },
         false},
        {"a circle scaled on one axis takes the larger radius",
         [] {
             Kinematic(Circle("Item", {0, 0}, 1, {1, 3}));
             // The radius becomes 3 in every direction, so the circle reaches the target's edge at
             // 2.4 along x, the axis that was not scaled.
             Box("Target", {2.5f, 0}, {0.2f, 0.2f});
         },
         true},
        {"two circles closer than their radii",
         [] {
             Kinematic(Circle("Item", {0, 0}, 1));
             // The radii add up to 1.5: a distance of 1.4 overlaps, while 1.6 in the next case
             // does not.
             Circle("Target", {1.4f, 0}, 0.5f);
         },
         true},
        {"two circles further apart than their radii",
         [] {
             Kinematic(Circle("Item", {0, 0}, 1));
             Circle("Target", {1.6f, 0}, 0.5f);
         },
         false},
    };
    for (const Case& c : cases) {
        World::Reset();
        c.build();
        Frame();
        EXPECT_EQ(TriggerProbe::TakeSorted(), c.overlap ? kBothEnter : "") << c.name;
    }
}

TEST_F(TriggerTest, EntersOnceWhileOverlappingAndExitsOnSeparation) {
    GameObject* item = Box("Item", {-3, 0}, {1, 1});
    Kinematic(item);
    Box("Target", {0, 0}, {1, 1});
    std::vector<std::string> heard;
    // Steps of 0.25 are exact in binary, so x lands on -1 and 1 precisely. Edges only touch there,
    // which is why the enter comes at -0.75 and the exit already at 1.
    for (float x = -3; x <= 3; x += 0.25f) {
        item->transform()->SetPosition({x, 0, 0});
        Frame();
        // Keeps only frames in which something was heard, so the comparison below also proves that
        // the frames between enter and exit were silent.
        if (std::string s = TriggerProbe::Take(); !s.empty()) heard.push_back(Str(x, ": ", s));
    }
    // The item was made first, so its side is told first.
    EXPECT_EQ(heard, (std::vector<std::string>{Str("-0.75: ", kBothEnter), Str("1: ", kBothExit)}));
    EXPECT_EQ(Physics2D::contactCount(), 0);
}

TEST_F(TriggerTest, OverlapEndsWhenEitherSideOrTheBodyGoesAway) {
    struct Case {
        const char* name;
        std::function<void(GameObject* item, GameObject* target)> act;
        const char* heard;
    };
    // Losing a body or collider leaves both objects alive, and both hear the exit. When a whole
    // object is deactivated or destroyed, only the other side hears it.
    const std::vector<Case> cases = {
        {"body destroyed", [](GameObject* i, GameObject*) { World::Destroy(i->GetComponent<Rigidbody2D>()); },
         kBothExit},
        {"body disabled",
         [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->SetEnabled(false); }, kBothExit},
        {"item's collider destroyed",
         [](GameObject* i, GameObject*) { World::Destroy(i->GetComponent<BoxCollider2D>()); }, kBothExit},
        {"target's collider disabled",
         [](GameObject*, GameObject* t) { t->GetComponent<BoxCollider2D>()->SetEnabled(false); }, kBothExit},
        {"item deactivated", [](GameObject* i, GameObject*) { i->SetActive(false); }, "Target exit Item"},
        {"target deactivated", [](GameObject*, GameObject* t) { t->SetActive(false); }, "Item exit Target"},
        {"target's parent deactivated",
         [](GameObject*, GameObject* t) { t->transform()->parent()->gameObject()->SetActive(false); },
         "Item exit Target"},
        {"item destroyed", [](GameObject* i, GameObject*) { World::Destroy(i); }, "Target exit Item"},
        {"target destroyed", [](GameObject*, GameObject* t) { World::Destroy(t); }, "Item exit Target"},
        {"target destroyed at once", [](GameObject*, GameObject* t) { World::DestroyImmediate(t); },
         "Item exit Target"},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* item = Box("Item", {0, 0}, {1, 1});
        Kinematic(item);
        // Gives the target a parent, which one of the cases deactivates.
        GameObject* shelf = GameObject::Create("Shelf");
        GameObject* target = Box("Target", {0.5f, 0}, {1, 1}, 0, {1, 1}, shelf->transform());
        Frame();
        // Also empties the log, so the next read holds nothing but the effect of the act.
        ASSERT_EQ(TriggerProbe::TakeSorted(), kBothEnter) << c.name;
        c.act(item, target);
        Frame();
        EXPECT_EQ(TriggerProbe::TakeSorted(), c.heard) << c.name;
        EXPECT_EQ(Physics2D::contactCount(), 0) << c.name;
        Frame();
        EXPECT_EQ(TriggerProbe::TakeSorted(), "") << c.name << ": nothing more";
    }
}

TEST_F(TriggerTest, ACollidersBackOnEntersAgain) {
    Kinematic(Box("Item", {0, 0}, {1, 1}));
    GameObject* target = Box("Target", {0.5f, 0}, {1, 1});
    Frame();
    ASSERT_EQ(TriggerProbe::TakeSorted(), kBothEnter);
    auto* box = target->GetComponent<BoxCollider2D>();
    box->SetEnabled(false);
    EXPECT_EQ(TriggerProbe::TakeSorted(), kBothExit) << "at once, not a frame later";
    // Disabling reported inside the call itself, but enabling needs a frame before the overlap is
    // found again.
    box->SetEnabled(true);
    Frame();
    EXPECT_EQ(TriggerProbe::TakeSorted(), kBothEnter);
}

TEST_F(TriggerTest, NothingIsReportedWithoutABodyOrWithinOneBody) {
    GameObject* pan = Box("Pan", {0, 0}, {1, 1});
    Box("Lid", {0.5f, 0}, {1, 1});
    GameObject* tray = GameObject::Create("Tray");
    // Ten units away, so the tray's pair cannot overlap the pan and lid.
    tray->transform()->SetLocalPosition({10, 0, 0});
    Kinematic(tray);
    Box("Cup", {0, 0}, {1, 1}, 0, {1, 1}, tray->transform());
    // Overlaps the cup, but both colliders belong to the tray's body and so stay silent.
    Box("Saucer", {0.5f, 0}, {1, 1}, 0, {1, 1}, tray->transform());
    Frame();
    Frame();
    EXPECT_EQ(TriggerProbe::Take(), "");

    // A body added at run time makes the pan's overlap count from the next frame on.
    Rigidbody2D* body = Kinematic(pan);
    Frame();
    EXPECT_EQ(TriggerProbe::TakeSorted(), "Lid enter Pan, Pan enter Lid");
    World::Destroy(body);
    Frame();
    EXPECT_EQ(TriggerProbe::TakeSorted(), "Lid exit Pan, Pan exit Lid");
}

TEST_F(TriggerTest, ABodyAboveItsColliderHearsTooAndStillHearsTheExitWhenRemoved) {
    GameObject* tray = GameObject::Create("Tray");
    // The tray has a probe and a body but no collider of its own, so what it hears comes through
    // the handle. The target is told of the collider, Handle, and not of the tray.
    tray->AddComponent<TriggerProbe>();
    Rigidbody2D* body = Kinematic(tray);
    Box("Handle", {0, 0}, {1, 1}, 0, {1, 1}, tray->transform());
    Box("Target", {0.5f, 0}, {1, 1});
    Frame();
    EXPECT_EQ(TriggerProbe::TakeSorted(), "Handle enter Target, Target enter Handle, Tray enter Target");
    World::Destroy(body);
    Frame();
    // The body is gone by now, yet the tray still gets the exit that pairs with its enter.
    EXPECT_EQ(TriggerProbe::TakeSorted(), "Handle exit Target, Target exit Handle, Tray exit Target");
}

// The item is made first, so it hears the enter first and acts before the target hears.
TEST_F(TriggerTest, AnEnterHandlerMayChangeTheWorld) {
    struct Case {
        OnEnter action;
        const char* heard;
    };
    // A side that never heard the enter is not told the exit either. Destroying the item itself
    // still lets the target hear enter and then exit, whereas deactivating it cuts the target off
    // before its enter. Destroying only the item's body lets both sides hear the full pair.
    const std::vector<Case> cases = {
        {OnEnter::DestroyOther, "Item enter Target, Item exit Target"},
        {OnEnter::DestroyOtherNow, "Item enter Target, Item exit Target"},
        {OnEnter::DeactivateOther, "Item enter Target, Item exit Target"},
        {OnEnter::DisableOtherCollider, "Item enter Target, Item exit Target"},
        {OnEnter::DestroySelf, "Item enter Target, Target enter Item, Target exit Item"},
        {OnEnter::DeactivateSelf, "Item enter Target"},
        {OnEnter::DestroyOwnBody, "Item enter Target, Target enter Item, Item exit Target, Target exit Item"},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* item = Box("Item", {0, 0}, {1, 1});
        // Set before the first frame, because that frame delivers the enter.
        item->GetComponent<TriggerProbe>()->onEnter = c.action;
        Kinematic(item);
        Box("Target", {0.5f, 0}, {1, 1});
        Frame();
        // The second frame gives effects that wait for a later step time to arrive, and shows that
        // nothing enters again.
        Frame();
        // Read unsorted, since the order of the calls is what these cases are about.
        EXPECT_EQ(TriggerProbe::Take(), c.heard) << static_cast<int>(c.action);
        EXPECT_EQ(Physics2D::contactCount(), 0) << static_cast<int>(c.action);
    }
}

TEST_F(TriggerTest, ADraggedItemStillReportsOnAPausedScreen) {
    GameObject* item = Box("Item", {-3, 0}, {1, 1});
    Kinematic(item);
    Box("Target", {0, 0}, {1, 1});
    Frame();
    Time::SetTimeScale(0);
    // The test moves the item itself, as a drag would, so it changes place even though time stands
    // still.
    item->transform()->SetPosition({0.2f, 0, 0});
    Frame();
    EXPECT_EQ(TriggerProbe::TakeSorted(), kBothEnter);
    item->transform()->SetPosition({3, 0, 0});
    Frame();
    EXPECT_EQ(TriggerProbe::TakeSorted(), kBothExit);
}

TEST_F(TriggerTest, PointsAreFoundInTurnedBoxesAndScaledCircles) {
    Box("Diamond", {0, 0}, {2, 2}, 45);
    Circle("Coin", {5, 0}, 0.5f, {2, 2});
    // Covers both the origin and (0.9, 0.9), so it would turn up in those two cases if inactive
    // objects were found.
    GameObject* off = Box("Hidden", {0, 0}, {2, 2});
    off->SetActive(false);
    struct Case {
        Vec2 point;
        const char* found;
    };
    // The diamond holds points with |x| + |y| up to 1.414: 1.3 is in, 0.9 + 0.9 = 1.8 is out. The
    // coin's radius doubles to 1, so around x = 5 it holds 5.9 but not 6.1. No frame or body is
    // needed for the query.
    const std::vector<Case> cases = {
        {{1.3f, 0}, "Diamond"}, {{0.9f, 0.9f}, ""}, {{5.9f, 0}, "Coin"}, {{6.1f, 0}, ""}, {{0, 0}, "Diamond"},
    };
    for (const Case& c : cases) {
        // Names are run together, so an extra hit would show up as a longer string.
        std::string found;
        for (Collider2D* hit : Physics2D::OverlapPointAll(c.point)) found += hit->name();
        EXPECT_EQ(found, c.found) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(TriggerTest, AWorldResetForgetsOverlapsWithoutTellingTheDeparted) {
    Kinematic(Box("Item", {0, 0}, {1, 1}));
    Box("Target", {0.5f, 0}, {1, 1});
    Frame();
    ASSERT_EQ(Physics2D::contactCount(), 1);
    // Drops the enters of the first frame, leaving the log to show only what the reset itself
    // might report.
    TriggerProbe::Heard().clear();
    World::Reset();
    EXPECT_EQ(Physics2D::contactCount(), 0);
    EXPECT_EQ(TriggerProbe::Take(), "");
    // The colliders must be forgotten as well as the contacts, or this point inside both boxes
    // would still find them.
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
}

}  // namespace
