// Draggable props: the lift, the drag and its ceiling, the release, the body of the hold, the
// messages the scene controller hears, and the idle animations on the simulated clock.
#include "game/frame/item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::Item;

// Stands in for a scene controller: writes down every item message it hears and how the item
// stood at that moment.
class ItemMessageProbe : public engine::Script {
    ENGINE_COMPONENT(ItemMessageProbe)

public:
    std::vector<std::string> heard;
    std::string parentAtSelect;
    int siblingAtSelect = -1;
    bool bodyAtSelect = false;
    // A controller that takes the prop out of play as soon as it is picked up.
    bool takeOutOfPlay = false;

    void SetSelectedItem(Item* item) {
        heard.push_back("SetSelectedItem " + item->gameObject()->name());
        engine::Transform* t = item->transform();
        parentAtSelect = t->parent() ? t->parent()->gameObject()->name() : "";
        siblingAtSelect = t->GetSiblingIndex();
        bodyAtSelect = item->gameObject()->GetComponent<engine::Rigidbody2D>() != nullptr;
        if (takeOutOfPlay) {
            item->EnableDrag(false);
            item->transform()->SetAnchoredPosition({500, 300});
        }
    }
    void ItemReleased(Item* item) { heard.push_back("ItemReleased " + item->gameObject()->name()); }
    void ItemOnTriggerEnter(GameObject* other) { heard.push_back("ItemOnTriggerEnter " + other->name()); }
    void ItemOnTriggerExit(GameObject* other) { heard.push_back("ItemOnTriggerExit " + other->name()); }
};

void ItemMessageProbe::Describe(engine::TypeInfo<ItemMessageProbe>& t) {
    t.Base<engine::Script>();
    t.Message("SetSelectedItem", &ItemMessageProbe::SetSelectedItem);
    t.Message("ItemReleased", &ItemMessageProbe::ItemReleased);
    t.Message("ItemOnTriggerEnter", &ItemMessageProbe::ItemOnTriggerEnter);
    t.Message("ItemOnTriggerExit", &ItemMessageProbe::ItemOnTriggerExit);
}
ENGINE_REGISTER(ItemMessageProbe)

using Heard = std::vector<std::string>;

struct Props : testing::Test {
    support::Harness h;
    double t0 = 0;

    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("Item Props"));
        t0 = h.now();
    }
    Item* ItemOf(const std::string& name) {
        GameObject* go = h.Find(name);
        return go ? go->GetComponent<Item>() : nullptr;
    }
    ItemMessageProbe& Controller(const std::string& name = "SceneManager") {
        return *h.Find(name)->GetComponent<ItemMessageProbe>();
    }
    // The object's centre on the screen.
    Vec2 OnScreen(const std::string& name) {
        float x = 0, y = 0;
        std::string why;
        EXPECT_TRUE(engine::Driver::ScreenPointOf(name, x, y, why)) << why;
        return {x, y};
    }
    void PressOn(const std::string& name) {
        Vec2 p = OnScreen(name);
        h.driver().Press(p.x, p.y);
    }
    // To a moment counted from the scene's load.
    void AdvanceTo(double t) { h.Advance(t0 + t - h.now()); }
    static std::string ParentName(GameObject* go) {
        engine::Transform* p = go->transform()->parent();
        return p ? p->gameObject()->name() : "";
    }
    static std::string SpriteOf(GameObject* go) { return go->GetComponent<engine::Image>()->sprite.path(); }
};

constexpr float kTol = 1e-3f;

TEST_F(Props, APressLiftsTheItemAboveTheSceneThenTellsTheController) {
    Item* jug = ItemOf("Jug");
    GameObject* go = jug->gameObject();
    GameObject* canvas = h.Find("Canvas");
    PressOn("Jug");

    EXPECT_EQ(Controller().heard, Heard{"SetSelectedItem Jug"});
    // Lifted before the message: under the root, just below its last child.
    EXPECT_EQ(Controller().parentAtSelect, "Canvas");
    EXPECT_EQ(Controller().siblingAtSelect, canvas->transform()->childCount() - 2);
    EXPECT_EQ(canvas->transform()->GetChild(canvas->transform()->childCount() - 1)->gameObject()->name(),
              "Overlay");
    EXPECT_TRUE(Controller().bodyAtSelect);
    EXPECT_TRUE(jug->isHoldingItem);
    ASSERT_NE(jug->body(), nullptr);
    EXPECT_TRUE(jug->body()->isKinematic());
    EXPECT_TRUE(Controller("Helper").heard.empty());
    // Lifting keeps the place on the screen.
    Vec2 at = engine::Camera::WorldToScreenPoint(go->transform()->position());
    EXPECT_NEAR(at.x, 400, 0.01f);
    EXPECT_NEAR(at.y, 280, 0.01f);
}

TEST_F(Props, TheDraggedItemCentresOnTheFingerPlusTheOffsetBelowTheCeiling) {
    const float ceiling = Item::kMaxDragHeight * engine::Screen::height();
    struct Case {
        float fingerY, offsetY, expectY;
    } cases[] = {
        {300, 0, 300},
        {400, 100, 500},
        {700, 0, ceiling},    // the finger above the ceiling
        {500, 100, ceiling},  // only the offset takes it above
    };
    Item* jug = ItemOf("Jug");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger y " << c.fingerY << ", offset y " << c.offsetY);
        jug->holdPositionOffset = {30, c.offsetY, 0};
        PressOn("Jug");
        h.driver().Move(600, 330);  // past the drag threshold
        h.driver().Move(700, c.fingerY);
        Vec3 world = jug->transform()->position();
        Vec2 at = engine::Camera::WorldToScreenPoint(world);
        EXPECT_NEAR(at.x, 730, 0.01f);
        EXPECT_NEAR(at.y, c.expectY, 0.01f);
        EXPECT_NEAR(world.z, engine::Camera::kZ + engine::Camera::kCanvasDistance, kTol);
        h.driver().Release();
    }
}

// What a play's "move TARGET with PART" does: the finger goes where the part of the held prop
// (the ladle's shadow, 120 below its middle) comes over the target, not the finger itself.
TEST_F(Props, TheDriverBringsAPartOfTheHeldItemOntoTheTarget) {
    std::string why;
    auto at = [&](const char* object) {
        Vec2 p;
        EXPECT_TRUE(engine::Driver::ScreenPointOf(object, p.x, p.y, why)) << why;
        return p;
    };
    ASSERT_TRUE(h.driver().PressOn("Ladle", why)) << why;
    ASSERT_TRUE(h.driver().MoveTo("Pan", "", why)) << why;
    EXPECT_LT((at("Ladle") - at("Pan")).Length(), 1);
    ASSERT_TRUE(h.driver().MoveTo("Pan", "Canvas/Ladle/Shadow", why)) << why;
    EXPECT_LT((at("Canvas/Ladle/Shadow") - at("Pan")).Length(), 1);
    EXPECT_GT((at("Ladle") - at("Pan")).Length(), 50);
    h.driver().Release();
}

TEST_F(Props, ReleasePutsTheItemBackThenTellsTheControllerAndDropsTheBody) {
    Item* jug = ItemOf("Jug");
    GameObject* go = jug->gameObject();
    PressOn("Jug");
    h.driver().Move(600, 400);
    h.driver().Move(640, 420);
    h.driver().Release();

    EXPECT_EQ(Controller().heard, (Heard{"SetSelectedItem Jug", "ItemReleased Jug"}));
    EXPECT_FALSE(jug->isHoldingItem);
    EXPECT_EQ(ParentName(go), "Shelf");
    EXPECT_EQ(go->transform()->GetSiblingIndex(), 1);
    EXPECT_NEAR(go->transform()->anchoredPosition().x, 60, kTol);
    EXPECT_NEAR(go->transform()->anchoredPosition().y, 20, kTol);
    EXPECT_EQ(jug->body(), nullptr);
    EXPECT_EQ(go->GetComponent<engine::Rigidbody2D>(), nullptr);
}

// Minimising mid-drag is a release: the jug goes home at once and stays there while the
// finger, still down, goes on moving; only a new press picks it up again.
TEST_F(Props, APauseReleasesTheHeldItemForTheRestOfThePress) {
    Item* jug = ItemOf("Jug");
    GameObject* go = jug->gameObject();
    PressOn("Jug");
    h.driver().Move(600, 400);
    h.driver().Move(640, 420);
    h.driver().Pause();

    EXPECT_EQ(Controller().heard, (Heard{"SetSelectedItem Jug", "ItemReleased Jug"}));
    EXPECT_FALSE(jug->isHoldingItem);
    EXPECT_EQ(jug->body(), nullptr);
    EXPECT_EQ(ParentName(go), "Shelf");
    h.driver().Resume();
    h.driver().Move(700, 300);
    h.driver().Move(720, 320);
    h.driver().Release();
    EXPECT_EQ(ParentName(go), "Shelf");
    EXPECT_NEAR(go->transform()->anchoredPosition().x, 60, kTol);
    EXPECT_NEAR(go->transform()->anchoredPosition().y, 20, kTol);
    EXPECT_EQ(Controller().heard, (Heard{"SetSelectedItem Jug", "ItemReleased Jug"}));

    PressOn("Jug");
    EXPECT_TRUE(jug->isHoldingItem);
    h.driver().Release();
}

// With or without going home, a release gives back parent, order, rotation, scale and the rest sprite.
TEST_F(Props, ReleaseRestoresThePoseAndGoesHomeOnlyWhenAllowed) {
    for (bool goHome : {true, false}) {
        SCOPED_TRACE(goHome ? "back home" : "stays where dropped");
        support::Harness fresh;
        ASSERT_TRUE(fresh.LoadScene("Item Props"));
        GameObject* go = fresh.Find("Jug");
        Item* jug = go->GetComponent<Item>();
        jug->SetResetPosOnPointerUp(goHome);
        jug->useDefaultRotation = false;
        jug->holdRotation = {0, 0, 30};
        jug->useDefaultScale = false;
        jug->holdScale = {1.5f, 1.5f, 1};
        jug->holdSprite = engine::Sprite("sprites/kitchen/spoon");

        fresh.driver().Press(400, 280);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, 30, kTol);
        EXPECT_NEAR(go->transform()->localScale().x, 1.5f, kTol);
        EXPECT_EQ(SpriteOf(go), "sprites/kitchen/spoon");
        EXPECT_NEAR(go->transform()->sizeDelta().x, 100, kTol);  // the spoon's native size
        fresh.driver().Move(500, 300);
        fresh.driver().Move(540, 320);
        fresh.driver().Release();

        EXPECT_EQ(ParentName(go), "Shelf");
        EXPECT_EQ(go->transform()->GetSiblingIndex(), 1);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, 10, kTol);
        EXPECT_NEAR(go->transform()->localScale().x, 0.9f, kTol);
        EXPECT_EQ(SpriteOf(go), "sprites/kitchen/water_jug");
        EXPECT_NEAR(go->transform()->sizeDelta().x, 180, kTol);
        Vec2 anchored = go->transform()->anchoredPosition();
        if (goHome) {
            EXPECT_NEAR(anchored.x, 60, kTol);
            EXPECT_NEAR(anchored.y, 20, kTol);
        } else {
            Vec2 at = engine::Camera::WorldToScreenPoint(go->transform()->position());
            EXPECT_NEAR(at.x, 540, 0.01f);
            EXPECT_NEAR(at.y, 320, 0.01f);
        }
    }
}

TEST_F(Props, ADisabledItemIgnoresThePointerAndSendsNothing) {
    Item* jug = ItemOf("Jug");
    GameObject* go = jug->gameObject();
    jug->EnableDrag(false);
    PressOn("Jug");
    h.driver().Move(600, 400);
    h.driver().Move(640, 420);
    EXPECT_FALSE(jug->isHoldingItem);
    EXPECT_EQ(go->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(ParentName(go), "Shelf");
    EXPECT_NEAR(go->transform()->anchoredPosition().x, 60, kTol);
    h.driver().Release();
    EXPECT_TRUE(Controller().heard.empty());
}

// The controller switches the prop off while it is held: the lift finger lets go of a prop that
// stays where the controller put it, with no "ItemReleased" and no body left behind.
TEST_F(Props, AHeldItemTakenOutOfPlayIsNotReleased) {
    Item* jug = ItemOf("Jug");
    GameObject* go = jug->gameObject();
    Controller().takeOutOfPlay = true;
    PressOn("Jug");
    EXPECT_FALSE(jug->canDrag);
    EXPECT_FALSE(jug->isHoldingItem);
    ASSERT_NE(go->GetComponent<engine::Rigidbody2D>(), nullptr);  // the body is there until the finger lifts
    h.driver().Move(700, 300);
    h.driver().Move(750, 300);
    h.driver().Release();

    EXPECT_EQ(Controller().heard, Heard{"SetSelectedItem Jug"});
    EXPECT_EQ(go->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(ParentName(go), "Canvas");
    EXPECT_NEAR(go->transform()->anchoredPosition().x, 500, kTol);
    EXPECT_NEAR(go->transform()->anchoredPosition().y, 300, kTol);
}

TEST_F(Props, OnlyListedObjectsAreReportedOnceOnEnterAndOnceOnExit) {
    PressOn("Jug");
    Vec2 board = OnScreen("Board"), pan = OnScreen("Pan");
    h.driver().Move(500, 400);
    for (int i = 0; i < 5; ++i) h.driver().Move(board.x + i, board.y);  // over the unlisted board
    h.driver().Move(700, 300);
    for (int i = 0; i < 5; ++i) h.driver().Move(pan.x + i, pan.y);  // stays over the pan a while
    h.driver().Move(640, 560);
    h.driver().Release();
    h.Frame();
    EXPECT_EQ(Controller().heard, (Heard{"SetSelectedItem Jug", "ItemOnTriggerEnter Pan",
                                         "ItemOnTriggerExit Pan", "ItemReleased Jug"}));
}

// A target already under an item at rest takes it on a mere touch: the scene is laid out wrong,
// and the press names both. An item resting inside its target (a spoon in its bowl) is meant so.
TEST_F(Props, APressOnAnItemRestingOverItsTargetIsALayoutError) {
    struct Case {
        const char* name;
        bool inside;
        bool error;
    };
    const Case cases[] = {{"inside its target", true, false}, {"over its target", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h.LoadScene("Item Props"));
        GameObject* jug = h.Find("Jug");
        GameObject* pan = h.Find("Pan");
        pan->transform()->SetPosition(jug->transform()->position());
        if (c.inside) jug->transform()->SetParent(pan->transform(), true);
        if (!c.inside) pan->transform()->SetSiblingIndex(0);  // under the jug, where the finger reaches it
        h.Frame();
        engine::Log::Reset();
        engine::Log::ExpectError("rests on");
        PressOn("Jug");
        h.Frame();
        const auto& errors = engine::Log::Errors();
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(c.inside ? "Canvas/Pan/Jug: rests on Canvas/Pan"
                                   : "Canvas/Shelf/Jug: rests on Canvas/Pan") != std::string::npos;
        });
        EXPECT_EQ(named, c.error) << testing::PrintToString(errors);
        EXPECT_EQ(engine::Log::ErrorCount(), c.error ? 1 : 0);
        EXPECT_EQ(Controller().heard, (Heard{"SetSelectedItem Jug", "ItemOnTriggerEnter Pan"}));
        h.driver().Release();
        engine::Log::ClearExpectations();
        engine::Log::Reset();
    }
}

TEST_F(Props, MessagesGoToTheObjectTheControllerNames) {
    ItemOf("Jug")->SetSceneManager(h.Find("Helper"));
    PressOn("Jug");
    h.driver().Release();
    EXPECT_TRUE(Controller().heard.empty());
    EXPECT_EQ(Controller("Helper").heard, (Heard{"SetSelectedItem Jug", "ItemReleased Jug"}));
}

// A listener of the item's events: what it heard, each with the item and what it met.
struct EventLog {
    Heard heard;
    void Listen(engine::Object* owner, Item& item) {
        auto one = [this](const char* what) { return [this, what](Item* i) { Add(what, i, nullptr); }; };
        auto two = [this](const char* what) {
            return [this, what](Item* i, GameObject* other) { Add(what, i, other); };
        };
        item.picked.AddListener(owner, one("picked"));
        item.released.AddListener(owner, one("released"));
        item.entered.AddListener(owner, two("entered"));
        item.left.AddListener(owner, two("left"));
        item.dropped.AddListener(owner, two("dropped"));
        item.moved.AddListener(owner, [this](Item*) {
            if (heard.empty() || heard.back() != "moved") heard.push_back("moved");
        });
    }
    void Add(const char* what, Item* item, GameObject* other) {
        heard.push_back(std::string(what) + " " + item->gameObject()->name() + (other ? " " + other->name() : ""));
    }
};

// Whoever listens hears the events in types, in the order the messages would come, with a
// "moved" for the carrying and a "dropped" for a let-go over a target; the scene manager then
// hears nothing by name.
TEST_F(Props, AListenedItemTellsItsListenersInsteadOfTheSceneManager) {
    struct Case {
        const char* name;
        bool letGoOverThePan;
        Heard expect;
    } cases[] = {
        {"carried over the pan and away",
         false,
         {"picked Jug", "moved", "entered Jug Pan", "moved", "left Jug Pan", "released Jug"}},
        {"let go over the pan",
         true,
         {"picked Jug", "moved", "entered Jug Pan", "moved", "dropped Jug Pan", "left Jug Pan", "released Jug"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h.LoadScene("Item Props"));
        EventLog log;
        log.Listen(&Controller(), *ItemOf("Jug"));
        PressOn("Jug");
        const Vec2 pan = OnScreen("Pan");
        h.driver().Move(500, 400);
        for (int i = 0; i < 5; ++i) h.driver().Move(pan.x + i, pan.y);
        if (!c.letGoOverThePan) h.driver().Move(640, 560);
        h.driver().Release();
        h.Frame();
        EXPECT_EQ(log.heard, c.expect);
        EXPECT_TRUE(Controller().heard.empty());
        // Put back all the same.
        EXPECT_EQ(ParentName(h.Find("Jug")), "Shelf");
    }
}

// A listener that takes the prop where it was let go keeps it there: it is not put back.
TEST_F(Props, ADropListenerMayKeepThePropWhereItWasLetGo) {
    Item* jug = ItemOf("Jug");
    int released = 0;
    jug->dropped.AddListener(&Controller(), [](Item* item, GameObject*) { item->EnableDrag(false); });
    jug->released.AddListener(&Controller(), [&](Item*) { ++released; });
    PressOn("Jug");
    const Vec2 pan = OnScreen("Pan");
    h.driver().Move(500, 400);
    for (int i = 0; i < 5; ++i) h.driver().Move(pan.x + i, pan.y);
    h.driver().Release();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(ParentName(jug->gameObject()), "Canvas");
    Vec2 at = engine::Camera::WorldToScreenPoint(jug->transform()->position());
    EXPECT_NEAR(at.x, pan.x + 4, 0.01f);
}

// A listener belongs to its owner: once the owner is gone (or going this frame) it is unheard,
// and with no one left to hear, the item speaks by name to the scene manager again.
TEST_F(Props, AListenerWhoseOwnerIsGoneIsNeverHeard) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "destroyed" : "being destroyed");
        ASSERT_TRUE(h.LoadScene("Item Props"));
        Item* jug = ItemOf("Jug");
        auto* owner = h.Find("Helper")->AddComponent<engine::Script>();
        int heard = 0;
        jug->picked.AddListener(owner, [&](Item*) { ++heard; });
        if (immediate) {
            engine::World::DestroyImmediate(owner);
        } else {
            engine::Destroy(owner);
        }
        PressOn("Jug");
        h.driver().Release();
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(Controller().heard, (Heard{"SetSelectedItem Jug", "ItemReleased Jug"}));
    }
}

// A hand-over: the first listener leaves the item to the next, which alone hears it.
TEST_F(Props, RemovingAnOwnersListenersHandsTheItemOver) {
    Item* jug = ItemOf("Jug");
    EventLog first, next;
    first.Listen(&Controller(), *jug);
    jug->picked.RemoveListeners(&Controller());
    jug->released.RemoveListeners(&Controller());
    next.Listen(&Controller("Helper"), *jug);
    PressOn("Jug");
    h.driver().Release();
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(next.heard, (Heard{"picked Jug", "released Jug"}));
}

TEST_F(Props, ControllersReachTheOperationsByName) {
    GameObject* go = h.Find("Jug");
    Item* jug = go->GetComponent<Item>();
    go->SendMessage("EnableDrag", false);
    EXPECT_FALSE(jug->canDrag);
    go->SendMessage("EnableDrag", true);
    EXPECT_TRUE(jug->canDrag);

    go->transform()->SetAnchoredPosition({-10, 40});
    go->SendMessage("ResetStartPosition");
    EXPECT_NEAR(jug->startPosition.x, -10, kTol);
    EXPECT_NEAR(jug->startPosition.y, 40, kTol);
    EXPECT_EQ(jug->startPosition.z, 0);

    go->transform()->SetAnchoredPosition({70, 70});
    go->transform()->SetLocalEulerAngles({0, 0, 45});
    go->SendMessage("Reset");
    EXPECT_NEAR(go->transform()->anchoredPosition().x, -10, kTol);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 10, kTol);
}

// Reset puts a held prop home at once, without a message and without ending the hold.
TEST_F(Props, ResetReturnsAHeldItemQuietly) {
    Item* ladle = ItemOf("Ladle");
    GameObject* go = ladle->gameObject();
    PressOn("Ladle");
    h.driver().Move(400, 500);
    h.driver().Move(420, 500);
    ASSERT_FALSE(ladle->shadowObject()->activeSelf());
    ladle->Reset();
    h.Frame();

    EXPECT_EQ(go->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(ParentName(go), "Canvas");
    EXPECT_EQ(go->transform()->GetSiblingIndex(), 1);
    EXPECT_NEAR(go->transform()->anchoredPosition().x, -450, kTol);
    EXPECT_NEAR(go->transform()->anchoredPosition().y, 200, kTol);
    EXPECT_TRUE(ladle->shadowObject()->activeSelf());
    EXPECT_EQ(SpriteOf(go), "sprites/kitchen/spoon");
    EXPECT_TRUE(ladle->isHoldingItem);
    EXPECT_EQ(Controller().heard, Heard{"SetSelectedItem Ladle"});
}

TEST_F(Props, ANewReturnPlaceIsTakenWithoutMoving) {
    GameObject* go = h.Find("Jug");
    Item* jug = go->GetComponent<Item>();
    engine::Transform* pan = h.Find("Pan")->transform();
    jug->ResetParent(pan, 0);
    EXPECT_EQ(ParentName(go), "Shelf");
    jug->ResetParent();
    EXPECT_EQ(ParentName(go), "Pan");
    EXPECT_EQ(go->transform()->GetSiblingIndex(), 0);
    Vec2 at = engine::Camera::WorldToScreenPoint(go->transform()->position());
    EXPECT_NEAR(at.x, 400, 0.01f);  // re-parenting keeps the place on the screen
    EXPECT_NEAR(at.y, 280, 0.01f);
}

TEST_F(Props, TheShadowedItemShowsEverySpriteOnBothImages) {
    Item* ladle = ItemOf("Ladle");
    GameObject* go = ladle->gameObject();
    GameObject* image = h.Find("Canvas/Ladle/Image");
    const std::string spoon = "sprites/kitchen/spoon", jug = "sprites/kitchen/water_jug",
                      tomato = "sprites/food/tomato";
    auto shows = [&](const std::string& sprite, float width) {
        EXPECT_EQ(SpriteOf(go), sprite);
        EXPECT_EQ(SpriteOf(image), sprite);
        EXPECT_NEAR(go->transform()->sizeDelta().x, width, kTol);
        EXPECT_NEAR(image->transform()->sizeDelta().x, width, kTol);
    };
    PressOn("Ladle");
    {
        SCOPED_TRACE("held");
        shows(jug, 180);
    }
    // With a hold sprite a new rest sprite waits for the release.
    ladle->ResetOriginalSprite(engine::Sprite(tomato));
    {
        SCOPED_TRACE("new rest sprite while held");
        shows(jug, 180);
    }
    h.driver().Release();
    {
        SCOPED_TRACE("released");
        shows(tomato, 160);
    }
    // Without one it shows at once.
    ladle->holdSprite = {};
    ladle->ResetOriginalSprite(engine::Sprite(spoon));
    {
        SCOPED_TRACE("new rest sprite without a hold sprite");
        shows(spoon, 100);
    }
    // The picture a controller put on the item becomes its rest sprite.
    go->GetComponent<engine::Image>()->sprite = engine::Sprite(jug);
    ladle->ResetOriginalSprite();
    EXPECT_EQ(ladle->origionalSprite.path(), jug);
    {
        SCOPED_TRACE("taken from the image");
        shows(jug, 180);
    }
}

TEST_F(Props, AnItemWithItsPictureOnlyOnItsImageKeepsItThroughReleaseAndReset) {
    Item* bowl = ItemOf("Bowl");
    GameObject* image = h.Find("Canvas/Bowl/Image");
    const std::string picture = "sprites/kitchen/rice_bowl_full";
    PressOn("Bowl");
    h.driver().Move(OnScreen("Bowl").x + 150, OnScreen("Bowl").y);
    h.driver().Release();
    EXPECT_EQ(SpriteOf(image), picture) << "after the release";
    bowl->Reset();
    EXPECT_EQ(SpriteOf(image), picture) << "after a reset";
    EXPECT_NEAR(image->transform()->sizeDelta().x, 200, kTol);
}

// The idle animations, read at moments where the motion stands still: the squash holds its
// second shape for 0.1 s, the hop holds its top for 0.1 s.
TEST_F(Props, IdleAnimationsRunAndRepeatOnTheirOwnTimings) {
    enum What { ScaleX, LocalY, ShadowY, ShadowScale, ShadowActive, RotationZ };
    struct Row {
        double at;
        const char* object;
        What what;
        float expect;
        float tolerance = kTol;
    };
    const float s = 0.8f;  // the squasher's own scale
    std::vector<Row> rows = {
        // Scale: every 2.5 s.
        {1.3, "Squasher", ScaleX, s - 0.1f},
        {2.3, "Squasher", ScaleX, s},
        {3.3, "Squasher", ScaleX, s},
        {3.8, "Squasher", ScaleX, s - 0.1f},
        {6.3, "Squasher", ScaleX, s - 0.1f},
        // Bounce: two squashes, a hop with the shadow left on the ground; every 3 s.
        {1.3, "Hopper", ScaleX, 0.9f},
        {1.3, "Hopper", LocalY, 50},
        {1.3, "Hopper", ShadowY, -40},
        {1.3, "Hopper", ShadowScale, 0.8f},
        {1.8, "Hopper", ScaleX, 0.9f},
        {2.2, "Hopper", LocalY, 0},
        {2.2, "Hopper", ShadowY, 0},
        {2.2, "Hopper", ShadowScale, 1},
        {3.8, "Hopper", ScaleX, 1},
        {4.3, "Hopper", ScaleX, 0.9f},
        {4.3, "Hopper", LocalY, 50},
        // Wave: squash, a jump without the shadow, the rocking, the reverse squash; every 5.9 s.
        {1.3, "Waver", ScaleX, 0.9f},
        {1.45, "Waver", RotationZ, 7.5f, 0.5f},
        {1.75, "Waver", RotationZ, -7.5f, 0.5f},
        {2.0, "Waver", LocalY, 40},
        {2.0, "Waver", ShadowActive, 0},
        {2.7, "Waver", RotationZ, 0},
        {3.0, "Waver", ScaleX, 1.1f},
        {3.0, "Waver", LocalY, 0},
        {3.0, "Waver", ShadowActive, 1},
        {6.2, "Waver", ScaleX, 1},
        {7.2, "Waver", ScaleX, 0.9f},
        {7.2, "Waver", LocalY, 40},
    };
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.at < b.at; });
    struct Rest {
        float y, shadowY;
    };
    auto restOf = [&](const char* name) {
        GameObject* go = h.Find(name);
        GameObject* shadow = go->GetComponent<Item>()->shadowObject();
        return Rest{go->transform()->localPosition().y, shadow ? shadow->transform()->localPosition().y : 0};
    };
    const Rest hopper = restOf("Hopper"), waver = restOf("Waver");
    for (const Row& r : rows) {
        AdvanceTo(r.at);
        GameObject* go = h.Find(r.object);
        GameObject* shadow = go->GetComponent<Item>()->shadowObject();
        const Rest rest = std::string(r.object) == "Hopper" ? hopper : waver;
        float got = 0;
        switch (r.what) {
            case ScaleX:
                got = go->transform()->localScale().x;
                break;
            case LocalY:
                got = go->transform()->localPosition().y - rest.y;
                break;
            case ShadowY:
                got = shadow->transform()->localPosition().y - rest.shadowY;
                break;
            case ShadowScale:
                got = shadow->transform()->localScale().x;
                break;
            case ShadowActive:
                got = shadow->activeSelf() ? 1 : 0;
                break;
            case RotationZ:
                got = std::remainder(go->transform()->localEulerAngles().z, 360.0f);
                break;
        }
        EXPECT_NEAR(got, r.expect, r.tolerance) << r.object << " at " << r.at << " s, probe " << r.what;
    }
}

// Switching an item on that is already on must not start a second cycle; asking it to animate does.
TEST_F(Props, OnlyAskingToAnimateStartsAnotherCycle) {
    const float s = 0.8f;
    struct Case {
        const char* call;
        std::function<void(Item*)> act;
        double checkAt;
        float expect;
    } cases[] = {
        {"EnableDrag(true)", [](Item* i) { i->EnableDrag(true); }, 1.8, s},
        {"DoAnimate(true)", [](Item* i) { i->DoAnimate(true); }, 1.8, s - 0.1f},
        {"EnableDrag(false)", [](Item* i) { i->EnableDrag(false); }, 3.8, s},
        {"DoAnimate(false)", [](Item* i) { i->DoAnimate(false); }, 3.8, s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        support::Harness fresh;
        ASSERT_TRUE(fresh.LoadScene("Item Props"));
        const double start = fresh.now();
        GameObject* go = fresh.Find("Squasher");
        fresh.Advance(0.5);
        c.act(go->GetComponent<Item>());
        fresh.Advance(start + c.checkAt - fresh.now());
        EXPECT_NEAR(go->transform()->localScale().x, c.expect, kTol);
    }
}

// A pick-up in the middle of the hop stops it; the release puts the shadow back under the item and
// starts over.
TEST_F(Props, APickUpStopsTheIdleAnimationAndTheReleaseStartsItAgain) {
    GameObject* go = h.Find("Hopper");
    Item* hopper = go->GetComponent<Item>();
    GameObject* shadow = hopper->shadowObject();
    const Vec3 shadowRest = shadow->transform()->localPosition();
    AdvanceTo(1.2);
    ASSERT_TRUE(engine::Tween::IsTweening(shadow));
    PressOn("Hopper");
    EXPECT_FALSE(engine::Tween::IsTweening(go));
    EXPECT_FALSE(engine::Tween::IsTweening(shadow));
    EXPECT_FALSE(hopper->IsInvoking("Animate"));
    EXPECT_FALSE(shadow->activeSelf());

    h.driver().Release();
    const double released = h.now() - t0;
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_NEAR(shadow->transform()->localPosition().y, shadowRest.y, kTol);
    EXPECT_NEAR(shadow->transform()->localScale().x, 1, kTol);
    EXPECT_NEAR(go->transform()->anchoredPosition().y, 250, kTol);
    AdvanceTo(released + 1.3);
    EXPECT_NEAR(go->transform()->localScale().x, 0.9f, kTol);
}

// With random timing the pause between cycles varies within its two extra seconds.
TEST_F(Props, RandomTimingSpreadsTheCyclesOverTwoSeconds) {
    GameObject* go = h.Find("Squasher");
    go->GetComponent<Item>()->randomAnimationTime = true;
    const float s = go->transform()->localScale().x;
    std::vector<double> starts;  // the moments a squash begins to widen the item
    bool resting = true;
    while (h.now() - t0 < 40) {
        h.Frame();
        const bool widening = go->transform()->localScale().x > s + 1e-4f;
        if (widening && resting) starts.push_back(h.now());
        resting = std::fabs(go->transform()->localScale().x - s) < 1e-4f;
    }
    ASSERT_GE(starts.size(), 8u);
    // The first cycle was planned at wake, before the switch.
    EXPECT_NEAR(starts[1] - starts[0], 2.5, 0.05);
    double shortest = 1e9, longest = 0;
    for (size_t i = 2; i < starts.size(); ++i) {
        const double period = starts[i] - starts[i - 1];
        shortest = std::min(shortest, period);
        longest = std::max(longest, period);
    }
    EXPECT_GE(shortest, 2.5 - 0.05);
    EXPECT_LE(longest, 4.5 + 0.05);
    EXPECT_GT(longest - shortest, 0.2);
}

}  // namespace
