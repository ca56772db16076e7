#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::PointerProbe;
using ui_test::UiWorld;

namespace {

using Log_ = std::vector<std::string>;

Log_ TakeLog() {
    Log_ out = PointerProbe::Log();
    PointerProbe::Log().clear();
    return out;
}

class EventSystemTest : public testing::Test {
protected:
    void SetUp() override {
        jug = w.Panel("Jug", {0, 0}, {100, 100});
        jug->AddComponent<PointerProbe>();
        pan = w.Panel("Pan", {300, 0}, {100, 100});
        pan->AddComponent<PointerProbe>();
    }
    UiWorld w;
    GameObject* jug = nullptr;
    GameObject* pan = nullptr;
};

TEST_F(EventSystemTest, ATapIsPressReleaseAndClick) {
    w.Down({10, 10});
    EXPECT_EQ(TakeLog(), (Log_{"down Jug"}));
    EXPECT_TRUE(EventSystem::pointerDown());
    EXPECT_EQ(EventSystem::current().pointerPress.get(), jug);
    w.Up({12, 10});  // a wobble below the drag threshold is still a tap
    EXPECT_EQ(TakeLog(), (Log_{"up Jug", "click Jug"}));
    EXPECT_FALSE(EventSystem::pointerDown());
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClick) {
    Pointer::Push({PointerEvent::Kind::Down, UiWorld::Screen({0, 0}), 0});
    Pointer::Push({PointerEvent::Kind::Up, UiWorld::Screen({0, 0}), 0});
    w.Frame();
    EXPECT_EQ(TakeLog(), (Log_{"down Jug", "up Jug", "click Jug"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereReachesThePressedObjectButDoesNotClick) {
    w.Down({0, 0});
    w.Move({300, 0});
    w.Up({300, 0});
    EXPECT_EQ(TakeLog(),
              (Log_{"down Jug", "begin Jug (300, 0)", "drag Jug (300, 0)", "exit Jug", "up Jug", "end Jug"}));

    // Coming back over the pressed object before the release is a click again.
    w.Down({0, 0});
    w.Move({300, 0});
    w.Move({0, 0});
    w.Up({0, 0});
    EXPECT_EQ(TakeLog(), (Log_{"down Jug", "begin Jug (300, 0)", "drag Jug (300, 0)", "exit Jug",
                               "drag Jug (0, 0)", "up Jug", "click Jug", "end Jug"}));
}

TEST_F(EventSystemTest, DragBeginsAtTheThreshold) {
    const float t = EventSystem::kDragThreshold;
    w.Down({0, 0});
    w.Move({t - 1, 0});
    w.Move({0, t - 1});
    EXPECT_EQ(TakeLog(), (Log_{"down Jug"}));
    EXPECT_FALSE(EventSystem::current().dragging);
    w.Move({t, 0});
    EXPECT_EQ(TakeLog(), (Log_{"begin Jug (10, 0)", "drag Jug (10, 0)"}));
    EXPECT_TRUE(EventSystem::current().dragging);
    // Once dragging, every move drags, back inside the threshold too.
    w.Move({1, 0});
    EXPECT_EQ(TakeLog(), (Log_{"drag Jug (1, 0)"}));
    EXPECT_FLOAT_EQ(EventSystem::current().delta.x, 1 - t);
    EXPECT_EQ(EventSystem::current().pressPosition, UiWorld::Screen({0, 0}));
    w.Up({1, 0});
    EXPECT_EQ(TakeLog(), (Log_{"up Jug", "click Jug", "end Jug"}));
}

TEST_F(EventSystemTest, OnlyThePointerThatPressedFirstCounts) {
    w.Down({0, 0}, 3);
    w.Down({300, 0}, 4);  // a second finger: ignored, down, move and up alike
    w.Move({300, 50}, 4);
    w.Up({300, 0}, 4);
    w.Up({0, 0}, 3);
    EXPECT_EQ(TakeLog(), (Log_{"down Jug", "up Jug", "click Jug"}));

    // Once the first has lifted, the next finger down is followed.
    w.Down({300, 0}, 4);
    w.Up({300, 0}, 4);
    EXPECT_EQ(TakeLog(), (Log_{"down Pan", "up Pan", "click Pan"}));
}

TEST_F(EventSystemTest, PressesBubbleToTheNearestHandler) {
    w.Panel("Handle", {0, 0}, {20, 20}, jug);  // no handler of its own
    GameObject* lid = w.Panel("Lid", {30, 30}, {20, 20}, jug);
    lid->AddComponent<ui_test::ClickProbe>();
    w.Down({0, 0});
    w.Up({0, 0});
    EXPECT_EQ(TakeLog(), (Log_{"down Jug", "up Jug", "click Jug"}));

    // The lid takes clicks itself; the press, release and drag still go to the jug.
    w.Down({30, 30});
    w.Move({30, 45});
    w.Up({30, 30});
    EXPECT_EQ(TakeLog(), (Log_{"down Jug", "begin Jug (30, 45)", "drag Jug (30, 45)", "drag Jug (30, 30)",
                               "up Jug", "end Jug"}));
    EXPECT_EQ(lid->GetComponent<ui_test::ClickProbe>()->clicks, 1);
    EXPECT_EQ(EventSystem::current().pointerPress.get(), jug);
    EXPECT_EQ(EventSystem::current().pointerCurrent.get(), lid);
}

TEST_F(EventSystemTest, ATargetWithoutHandlersSwallowsThePress) {
    w.Panel("Blocker", {0, 0}, {1280, 720});
    w.Down({0, 0});
    w.Up({0, 0});
    EXPECT_EQ(TakeLog(), (Log_{}));
    EXPECT_EQ(EventSystem::current().pointerPress.get(), nullptr);
}

TEST(EventSystemCases, DisabledAndInactiveGetNothing) {
    struct Case {
        const char* what;
        void (*apply)(GameObject*);
        Log_ heard;
    };
    const Case cases[] = {
        // The jug's image still catches the press; with no live handler on the way up nobody hears it.
        {"handler disabled", [](GameObject* go) { go->GetComponent<PointerProbe>()->SetEnabled(false); }, {}},
        // An inactive jug is not there at all: the press falls through to the floor.
        {"object inactive",
         [](GameObject* go) { go->SetActive(false); },
         {"down Floor", "up Floor", "click Floor"}},
    };
    for (const auto& c : cases) {
        UiWorld w;
        GameObject* floor = w.Panel("Floor", {0, 0}, {600, 600});
        floor->AddComponent<PointerProbe>();
        GameObject* jug = w.Panel("Jug", {0, 0}, {100, 100});
        jug->AddComponent<PointerProbe>();
        c.apply(jug);
        w.Down({0, 0});
        w.Up({0, 0});
        EXPECT_EQ(TakeLog(), c.heard) << c.what;
    }
}

TEST(EventSystemCases, ATargetGoneMidPressGetsNothingMore) {
    struct Case {
        const char* what;
        void (*apply)(GameObject*);
        bool pressableAfter;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject* go) { World::Destroy(go); }, false},
        {"deactivated", [](GameObject* go) { go->SetActive(false); }, false},
        // Back a frame later, before the release: the gesture is still lost, the next one works.
        {"deactivated and back",
         [](GameObject* go) {
             go->SetActive(false);
             World::Step(1.0 / 60);
             go->SetActive(true);
         },
         true},
        {"handler disabled", [](GameObject* go) { go->GetComponent<PointerProbe>()->SetEnabled(false); },
         false},
    };
    for (const auto& c : cases) {
        UiWorld w;
        GameObject* jug = w.Panel("Jug", {0, 0}, {100, 100});
        jug->AddComponent<PointerProbe>();
        w.Down({0, 0});
        EXPECT_EQ(TakeLog(), (Log_{"down Jug"})) << c.what;
        c.apply(jug);
        w.Frame();
        w.Move({50, 0});
        w.Up({0, 0});
        EXPECT_EQ(TakeLog(), (Log_{})) << c.what;
        if (c.pressableAfter) {
            w.Down({0, 0});
            w.Up({0, 0});
            EXPECT_EQ(TakeLog(), (Log_{"down Jug", "up Jug", "click Jug"})) << c.what;
        }
    }
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsObjectOnPressEndsTheGesture) {
    struct Destroyer : PointerProbe {
        void OnPointerDown(const PointerEventData& d) override {
            PointerProbe::OnPointerDown(d);
            World::Destroy(gameObject());
        }
    };
    GameObject* box = w.Panel("Box", {-300, 0}, {100, 100});
    box->AddComponent(std::make_unique<Destroyer>());
    w.Down({-300, 0});
    w.Move({-250, 0});
    w.Up({-300, 0});
    EXPECT_EQ(TakeLog(), (Log_{"down Box"}));
}

TEST_F(EventSystemTest, InputWorksWithTimeStopped) {
    Time::SetTimeScale(0);
    w.Down({0, 0});
    w.Move({0, 40});
    w.Up({0, 40});
    EXPECT_EQ(TakeLog(),
              (Log_{"down Jug", "begin Jug (0, 40)", "drag Jug (0, 40)", "up Jug", "click Jug", "end Jug"}));
}

TEST_F(EventSystemTest, AWorldResetForgetsAPressInProgress) {
    w.Down({0, 0});
    EventSystem::Reset();
    EXPECT_FALSE(EventSystem::pointerDown());
    w.Up({0, 0});
    EXPECT_EQ(TakeLog(), (Log_{"down Jug"}));
}

// Losing focus ends the press: the held object hears its release (no click) at once, and
// what the still-held pointer does afterwards belongs to no gesture until it presses again.
TEST_F(EventSystemTest, APauseEndsThePressInProgress) {
    struct Case {
        const char* name;
        bool dragged;
        Log_ atPause;
    } cases[] = {
        {"a press", false, {"up Jug"}},
        {"a drag", true, {"up Jug", "end Jug"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Down({0, 0});
        if (c.dragged) w.Move({300, 0});
        TakeLog();
        World::SetPaused(true);
        EXPECT_EQ(TakeLog(), c.atPause);
        EXPECT_FALSE(EventSystem::pointerDown());
        World::SetPaused(false);
        w.Move({0, 0});
        w.Move({300, 0});
        w.Up({300, 0});
        EXPECT_EQ(TakeLog(), Log_{});
        w.Down({300, 0});
        w.Up({300, 0});
        EXPECT_EQ(TakeLog(), (Log_{"down Pan", "up Pan", "click Pan"}));
    }
    // A pause with nothing pressed tells nobody anything.
    World::SetPaused(true);
    World::SetPaused(false);
    EXPECT_EQ(TakeLog(), Log_{});
}

}  // namespace
