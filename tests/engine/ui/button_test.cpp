/*
 * Checks how a Button turns taps and code-raised clicks into listener calls, and when it shows its
 * pressed look. The scene tests load "UI Buttons", send input through the harness driver and read
 * one running total from the ClickProbe on "Counter"; the scene's listeners add different amounts
 * to it, so the sum tells what ran. The subclass with its own press display is tested in a bare
 * UiWorld, where the test adds its own listener.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/text.h"
#include "tests/support/harness.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::ClickProbe;
using ui_test::UiWorld;

namespace ui_test {

// Shows its press by counting, leaving the picture alone.
class QuietButton : public Button {
    ENGINE_COMPONENT(QuietButton)

public:
    std::vector<bool> shown;

protected:
    // Does not call Button's version, so the tint a plain Button puts on its image is not applied.
    void ShowPressed(bool pressed) override { shown.push_back(pressed); }
};

void QuietButton::Describe(TypeInfo<QuietButton>& t) {
    t.Base<Button>();
}
ENGINE_REGISTER(QuietButton)

}  // namespace ui_test

namespace {

class ButtonScene : public testing::Test {
protected:
    // A failed load is fatal here, so gtest skips the test body and no lookup runs without the
    // scene.
    void SetUp() override { ASSERT_TRUE(h.LoadScene("UI Buttons")); }
    // Succeeds once the driver has delivered the tap, even if the button then ignores it; the test
    // of unusable buttons relies on that.
    bool Tap(const std::string& object) {
        std::string why;
        bool ok = h.driver().Tap(object, why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    // Looked up afresh on each call, because a test may load the scene again and must then read
    // the new probe.
    ClickProbe* counter() { return h.Find("Counter")->GetComponent<ClickProbe>(); }
    Button* button(const std::string& name) { return h.Find(name)->GetComponent<Button>(); }

    support::Harness h;
};

TEST_F(ButtonScene, BoundListenersRunBeforeThoseAddedAtRunTime) {
    std::vector<int> seen;
    // Reads the total while the click is still being delivered: 11 means the scene's listeners
    // have already run, 0 would mean this one came first.
    button("Power Button")->onClick.AddListener([&] { seen.push_back(counter()->clicks); });
    Tap("Power Button");
    EXPECT_EQ(counter()->clicks, 11);
    EXPECT_EQ(seen, std::vector<int>{11});

    button("Power Button")->onClick.RemoveAllListeners();
    Tap("Power Button");
    EXPECT_EQ(counter()->clicks, 22);  // the scene's own listeners stay
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ButtonScene, NoClickWhenTheButtonCannotBeUsed) {
    struct Case {
        const char* what;
        const char* object;
        void (*apply)(GameObject*);
    };
    const Case cases[] = {
        {"locked by its menu's group", "Home Button", [](GameObject*) {}},
        {"not interactable", "Power Button",
         [](GameObject* go) { go->GetComponent<Button>()->SetInteractable(false); }},
        {"disabled", "Power Button", [](GameObject* go) { go->GetComponent<Button>()->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        // Loading again for each case brings the total back to 0 and drops the previous case's
        // change to the button.
        ASSERT_TRUE(h.LoadScene("UI Buttons"));
        GameObject* go = h.Find(c.object);
        c.apply(go);
        Tap(c.object);
        // A click raised from code has to pass the same checks as a tap, so neither may move the
        // total.
        go->GetComponent<Button>()->Click();
        EXPECT_EQ(counter()->clicks, 0) << c.what;
        EXPECT_EQ(go->GetComponent<Image>()->tint(), Color{}) << c.what << ": no pressed look either";
    }
    // Unlocking the group lets the home button through.
    h.Find("Menu")->GetComponent<CanvasGroup>()->interactable = true;
    Tap("Home Button");
    EXPECT_EQ(counter()->clicks, 1);
}

TEST_F(ButtonScene, PressedLookLastsWhileTheFingerIsOnIt) {
    Image* image = h.Find("Power Button")->GetComponent<Image>();
    const Vec2 centre = UiWorld::Screen({100, 0});
    h.driver().Press(centre.x, centre.y);
    EXPECT_TRUE(button("Power Button")->isPressed());
    EXPECT_EQ(image->tint(), Button::kPressedTint);
    EXPECT_EQ(image->color, (Color{1, 136 / 255.0f, 0, 1}));  // the colour itself is untouched

    h.driver().Move(centre.x + 200, centre.y);  // off the button
    EXPECT_EQ(image->tint(), Color{});
    h.driver().Release();
    EXPECT_EQ(counter()->clicks, 0);

    // Destroying the button's object mid-press is harmless.
    h.driver().Press(centre.x, centre.y);
    // The object goes away and a frame passes before the release, so the release arrives with no
    // pressed button left to click.
    World::Destroy(h.Find("Power Button"));
    h.Frame();
    h.driver().Release();
    EXPECT_EQ(counter()->clicks, 0);
}

TEST(Button, AKindOfButtonMayShowItsPressItsOwnWay) {
    UiWorld w;
    GameObject* go = w.Panel("Thumb", {0, 0}, {100, 100});
    auto* b = go->AddComponent<ui_test::QuietButton>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    w.Down({0, 0});
    w.Up({0, 0});
    EXPECT_EQ(b->shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(go->GetComponent<Image>()->tint(), Color{});
    EXPECT_EQ(clicks, 1);
    // Raised from code as if tapped.
    b->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, AnAreaCallsTheSceneOnPressDragAndRelease) {
    std::string why;
    // Three drag steps, the first past the threshold.
    ASSERT_TRUE(h.driver().Drag("Marinating Area", "Power Button", 3 * engine::Driver::kStep, why)) << why;
    // The three drag steps add 1 each, and the press and release account for the 100 and the 1000.
    // The drag ends over Power Button, whose click would add 11, so 1103 also shows that it was
    // not clicked.
    EXPECT_EQ(counter()->clicks, 100 + 3 + 1000);
}

TEST_F(ButtonScene, SceneFieldsReachTheComponents) {
    Text* label = h.Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Tea time");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->bold);
    EXPECT_FLOAT_EQ(label->fontSize, 40);
    // The row lays its children out from the left padding, centred vertically.
    EXPECT_NEAR(h.Find("Canvas/Row/Cup")->transform()->localPosition().x, -200 + 10 + 25, 1e-3f);
    // Positions are centres: left edge -200, padding 10, the 50-wide cup, a gap of 9, then half of
    // the 80-wide pot, giving -91.
    EXPECT_NEAR(h.Find("Canvas/Row/Pot")->transform()->localPosition().x, -200 + 10 + 50 + 9 + 40, 1e-3f);
    EXPECT_NEAR(h.Find("Canvas/Row/Pot")->transform()->localPosition().y, 0, 1e-3f);
    // The canvas overrides whatever rect it had: it fills the 1280 x 720 screen.
    EXPECT_NEAR(h.Find("Canvas")->transform()->rect().width, 1280, 1e-3f);
}

}  // namespace
