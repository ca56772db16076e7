/*
 * Drives the decoration kit through taps and drags in a fixture scene and checks the dish, the
 * thumbnail bar, the tool panel, the sounds and the logged errors. Tapping a category fills the
 * bar with its choices; tapping a thumbnail then changes the dish, adds a topping or undoes one. A
 * new or pressed topping becomes the item that the tool panel turns, sizes or deletes. Many taps
 * are followed by a short Advance, which gives the scene time to act before the result is read.
 * Tests with several cases open the scene afresh for each and look their objects up again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "game/decoration/decoration_item.h"
#include "game/decoration/decoration_sub_item.h"
#include "game/decoration/panning_tools.h"
#include "game/decoration/scroll_button.h"
#include "tests/support/station_fixture.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using game::DecorationItem;
using game::PanningTools;

namespace {

// Thumbnails are children named by their choice number from 1, so a tap on this path plus "/2"
// makes choice 2.
constexpr const char* kBar = "Canvas/Thumbnail Bar/Thumbnails";
constexpr const char* kToppings = "Canvas/Food/Toppings";

// The kit on the fixture dish of tests/scenes: categories "Dish", "Dots", "Stars", "Gaps".
struct DecorationKit : support::StationTest {
    void SetUp() override { Open("Decoration Kit", false, 1.0); }

    // Needs an object of that name with a DecorationItem on it in the open scene. Do not keep the
    // reference across an Open.
    DecorationItem& Category(const std::string& name) { return *Find(name)->GetComponent<DecorationItem>(); }
    PanningTools& Tools() { return *Find("Tool Panel")->GetComponent<PanningTools>(); }
    Transform* Bar() { return Find(kBar)->transform(); }

    // Opens the category and taps its thumbnails in turn.
    void Choose(const std::string& category, const std::vector<int>& choices) {
        // Leaves the bar as it is when the category is open already, so Choose can be called again
        // for the same one.
        Tap(category);
        h.Advance(0.1);
        for (int n : choices) {
            Tap(engine::Str(kBar, "/", n));
            h.Advance(0.3);
        }
    }

    // The toppings on the dish now, in sibling order, templates left out.
    std::vector<std::string> OnDish() {
        std::vector<std::string> names;
        Transform* t = Find(kToppings)->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            GameObject* go = t->GetChild(i)->gameObject();
            // Templates are inactive children of the same node. A topping that is being destroyed
            // can still be a child too, and must not count as on the dish.
            if (go->activeSelf() && !go->IsDestroying()) names.push_back(go->name());
        }
        return names;
    }

    // The sprites of the thumbnails the bar shows.
    std::vector<std::string> BarShows() {
        std::vector<std::string> sprites;
        for (int i = 0; i < Bar()->childCount(); ++i) {
            GameObject* go = Bar()->GetChild(i)->gameObject();
            if (go->activeSelf()) sprites.push_back(go->GetComponent<engine::Image>()->sprite.path());
        }
        return sprites;
    }

    // Toppings are named by choice and item name, as in "2-Dot". Two of one choice share a name,
    // so use this only where a single one is on the dish or either will do.
    Transform* Topping(const std::string& name) { return Find(engine::Str(kToppings, "/", name))->transform(); }
};

std::vector<std::string> Thumbs(const std::string& folder, int count) {
    std::vector<std::string> out;
    // For "Dish" and 2 this lists the paths ending in /Dish/Thumbs/1 and /Dish/Thumbs/2, in the
    // order of the bar.
    for (int n = 1; n <= count; ++n) out.push_back(engine::Str("resources/Decoration Fixture/", folder, "/Thumbs/", n));
    return out;
}

TEST_F(DecorationKit, AReplaceableChoiceChangesTheDishAndAPlacingOnePutsAToppingOnIt) {
    EXPECT_EQ(BarShows(), Thumbs("Dish", 2)) << "the dish's choices show from the start";

    Tap(engine::Str(kBar, "/2"));
    h.Advance(0.1);
    // Dish is a replaceable category: its choice swaps the picture of Food and puts nothing under
    // Toppings.
    EXPECT_EQ(SpriteOf("Food"), "resources/Decoration Fixture/Dish/Images/2");
    EXPECT_TRUE(OnDish().empty());
    // Played hands over the sounds counted since its last call and starts again from nothing.
    EXPECT_EQ(Played()["place"], 1);
    EXPECT_EQ(Category("Dish").selectedSubItemNum, 2);

    Choose("Dots", {3});
    ASSERT_EQ(OnDish(), std::vector<std::string>{"3-Dot"});
    Transform* dot = Topping("3-Dot");
    const auto* image = dot->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite.path(), "resources/Decoration Fixture/Dots/Images/3");
    EXPECT_EQ(dot->sizeDelta(), Vec2(60, 50)) << "sized to its picture";
    const Vec2 at = dot->anchoredPosition();
    // The landing spot is not fixed, so only its bounds are checked: 100 to either side and 50 up
    // or down.
    EXPECT_TRUE(at.x >= -100 && at.x <= 100 && at.y >= -50 && at.y <= 50) << at.x << ", " << at.y;
    EXPECT_EQ(Tools().selectedItem.get(), dot) << "the new topping is the one the tools act on";
    EXPECT_FALSE(Tools().isShown());

    // The second picture rides on the topping, practically invisible and out of the finger's way.
    Transform* baked = dot->Find("3");
    ASSERT_NE(baked, nullptr);
    const auto* second = baked->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(second->sprite.path(), "resources/Decoration Fixture/Dots/Baked Images/3");
    EXPECT_FLOAT_EQ(second->color.a, 0.01f);
    EXPECT_FALSE(second->raycastTarget);
    EXPECT_EQ(baked->gameObject()->GetComponent<game::DecorationSubItem>(), nullptr);
    EXPECT_EQ(Played()["topping_on"], 1);
}

TEST_F(DecorationKit, ToppingsOfOneChoiceGatherOnlyWhereTheCategoryAllowsIt) {
    struct Case {
        const char* category;
        std::vector<int> choices;
        std::vector<std::string> onDish;
    } cases[] = {
        {"Dots", {2, 2, 3}, {"2-Dot", "2-Dot", "3-Dot"}},
        // The old "2-Star" goes, a new one lands; other choices stay.
        {"Stars", {2, 3, 2}, {"3-Star", "2-Star"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Open("Decoration Kit", false, 1.0);
        Choose(c.category, {c.choices.front()});
        // The reference lets go when its object is destroyed, so after the loop it tells whether
        // the first topping survived: it does for Dots and does not for Stars.
        engine::Ref<GameObject> first =
            Topping(engine::Str(c.choices.front(), "-", Category(c.category).itemName))->gameObject();
        for (size_t i = 1; i < c.choices.size(); ++i) {
            Tap(engine::Str(kBar, "/", c.choices[i]));
            h.Advance(0.3);
        }
        // The lists are in sibling order. The second 2-Star is a new object added at the end, so
        // it comes after 3-Star although choice 2 was made first.
        EXPECT_EQ(OnDish(), c.onDish);
        EXPECT_EQ(Category(c.category).placed().size(), c.onDish.size());
        EXPECT_EQ(first.get() != nullptr, c.category == std::string("Dots"));
    }
}

TEST_F(DecorationKit, UndoTakesBackTheLastToppingStillOnTheDish) {
    // Choice 1 of Dots is its undo and puts nothing on the dish.
    Choose("Dots", {1});
    EXPECT_TRUE(OnDish().empty());
    EXPECT_EQ(Played()["undo"], 1) << "undo with nothing placed still answers";
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);

    Tap(engine::Str(kBar, "/2"));
    h.Advance(0.3);
    Tap(engine::Str(kBar, "/3"));
    h.Advance(0.3);
    Choose("Stars", {2});
    EXPECT_EQ(OnDish(), (std::vector<std::string>{"2-Dot", "3-Dot", "2-Star"}));

    // The star is the newest topping, yet the undo of Dots takes the 3-Dot.
    Choose("Dots", {1});
    EXPECT_EQ(OnDish(), (std::vector<std::string>{"2-Dot", "2-Star"})) << "a category undoes only its own";

    // The dot thrown away with the tools is not what the next undo takes: the one before it is.
    Tap(engine::Str(kBar, "/3"));
    h.Advance(0.3);
    Tools().DeleteClicked();
    h.Advance(0.1);
    EXPECT_EQ(OnDish(), (std::vector<std::string>{"2-Dot", "2-Star"}));
    Tap(engine::Str(kBar, "/1"));
    h.Advance(0.3);
    EXPECT_EQ(OnDish(), std::vector<std::string>{"2-Star"});
}

TEST_F(DecorationKit, ThePanelLetsGoOfAToppingThatIsTakenAway) {
    struct Case {
        const char* why;
        const char* category;
        int takeAway;  // the choice that takes the shown topping off the dish
    } cases[] = {{"undo", "Dots", 1}, {"the same choice again", "Stars", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Open("Decoration Kit", false, 1.0);
        Choose(c.category, {2});
        Transform* shown = Topping(engine::Str("2-", Category(c.category).itemName));
        Tap(shown->gameObject()->Path());
        h.Advance(0.1);
        ASSERT_TRUE(Tools().isShown()) << "a tap on the topping shows the tools";

        Tap(engine::Str(kBar, "/", c.takeAway));
        h.Advance(0.1);
        EXPECT_FALSE(Tools().isShown());
        // Compared only as an address, since the topping behind shown has been taken away by now.
        // In the undo case the tools are left with nothing to act on; in the other a new 2-Star
        // has landed.
        EXPECT_NE(Tools().selectedItem.get(), shown);
        // What the tools do now touches no topping that has gone.
        Tools().RotateLeftClicked();
        Tools().ZoomInClicked();
        Tools().DeleteClicked();
        h.Advance(0.1);
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    }

    // A topping that is not the tools' own goes without closing them.
    Open("Decoration Kit", false, 1.0);
    Choose("Dots", {2});
    Choose("Stars", {3});
    // The landing spots could overlap, and the tap below has to reach the star and not the dot.
    Topping("2-Dot")->SetAnchoredPosition({-100, 0});
    Topping("3-Star")->SetAnchoredPosition({100, 0});
    Tap(Topping("3-Star")->gameObject()->Path());
    h.Advance(0.1);
    // Called directly, because tapping Dots to reach its undo would open that category, and
    // opening one hides the tools by itself.
    Category("Dots").ApplyItem(1);
    h.Advance(0.1);
    EXPECT_EQ(OnDish(), std::vector<std::string>{"3-Star"});
    EXPECT_TRUE(Tools().isShown());
    EXPECT_EQ(Tools().selectedItem.get(), Topping("3-Star"));
}

TEST_F(DecorationKit, TheToolsTurnWithoutLimitAndSizeWithinTheirBounds) {
    Choose("Dots", {2});
    Transform* dot = Topping("2-Dot");
    // Clears the count, because opening Dots has already made the button sound.
    Played();
    // The cases run on one topping in turn, each from the scale the last one left, so their order
    // matters. Two taps take 1.2 to 1.1, which makes a tap 0.05; the ten taps up stop at 1.2 and
    // the twenty down stop at 0.8.
    struct Case {
        void (PanningTools::*tool)();
        int taps;
        float x;  // the scale it ends at
    } sizes[] = {
        {&PanningTools::ZoomInClicked, 10, 1.2f},
        {&PanningTools::ZoomOutClicked, 2, 1.1f},
        {&PanningTools::ZoomOutClicked, 20, 0.8f},
    };
    for (const Case& c : sizes) {
        for (int i = 0; i < c.taps; ++i) (Tools().*c.tool)();
        EXPECT_NEAR(dot->localScale().x, c.x, 1e-3);
        EXPECT_NEAR(dot->localScale().y, c.x, 1e-3) << "both sides grow together";
    }
    for (int i = 0; i < 100; ++i) Tools().RotateLeftClicked();
    Tools().RotateRightClicked();
    // A hundred turns left and one right leave 99, at 5 degrees each: 495. The remainder compares
    // modulo 360, so an angle read back as 135 passes as well.
    EXPECT_NEAR(std::remainder(dot->localEulerAngles().z - 495, 360.0f), 0, 1e-2) << "495 degrees in all";
    // Taps at a size limit no longer change the scale but still sound, so all 133 count.
    EXPECT_EQ(Played()["button_click"], 10 + 2 + 20 + 101) << "every tool answers with the button sound";
}

TEST_F(DecorationKit, AToppingFollowsTheFingerAndATapTogglesTheTools) {
    Choose("Dots", {2, 3});
    Transform* dot = Topping("2-Dot");
    // Apart, wherever they landed, so that each takes its own touches.
    dot->SetAnchoredPosition({-100, -20});
    Topping("3-Dot")->SetAnchoredPosition({100, 20});
    const Vec2 from = engine::Camera::WorldToScreenPoint(dot->position());
    const Vec2 baked = engine::Camera::WorldToScreenPoint(dot->Find("2")->position());

    // Pressed a little beside its centre, it keeps that much beside the finger.
    h.driver().Press(from.x + 6, from.y - 4);
    EXPECT_EQ(Tools().selectedItem.get(), dot) << "pressing a topping makes it the tools' one";
    // The offset of (6, -4) from the press stays in every move, and the ten moves add up to (200,
    // 100). A topping that jumped to the finger would end 6 and 4 away from the expected point.
    for (int i = 1; i <= 10; ++i) h.driver().Move(from.x + 6 + 20 * i, from.y - 4 + 10 * i);
    EXPECT_TRUE(Tools().isShown()) << "shown while dragging";
    h.driver().Release();
    h.Advance(0.1);
    const Vec2 to = engine::Camera::WorldToScreenPoint(dot->position());
    EXPECT_NEAR(to.x, from.x + 200, 1);
    EXPECT_NEAR(to.y, from.y + 100, 1);
    EXPECT_FALSE(Tools().isShown()) << "hidden once it is let go";
    const Vec2 bakedTo = engine::Camera::WorldToScreenPoint(dot->Find("2")->position());
    EXPECT_NEAR(bakedTo.x - baked.x, 200, 1) << "its second picture comes along";

    Tap(dot->gameObject()->Path());
    EXPECT_TRUE(Tools().isShown());
    // The dot is drawn 50 x 40; a finger a little beside it still takes it.
    const Vec2 beside = engine::Camera::WorldToScreenPoint(dot->position()) + Vec2(40, 40) * engine::Screen::canvasScale();
    // The point is 40 canvas units from the centre on both axes: 15 past the drawn half width of
    // 25 and 20 past the half height of 20. Multiplying by canvasScale gives the distance on the
    // screen.
    h.driver().Press(beside.x, beside.y);
    h.driver().Release();
    EXPECT_FALSE(Tools().isShown());
    // A tap on another topping makes it the tools' one.
    Tap(Topping("3-Dot")->gameObject()->Path());
    EXPECT_TRUE(Tools().isShown());
    EXPECT_EQ(Tools().selectedItem.get(), Topping("3-Dot"));
}

TEST_F(DecorationKit, AThumbnailSquashesWhenTappedAndShowsNoPressedLook) {
    GameObject* thumb = Find(engine::Str(kBar, "/2"));
    auto* image = thumb->GetComponent<engine::Image>();
    // Leaves the finger down, so that a pressed look would show in the tint if there were one.
    PressOn(thumb->Path());
    EXPECT_EQ(image->tint(), engine::Color{}) << "a held thumbnail does not darken";
    h.driver().Release();
    const double at = h.now();
    EXPECT_EQ(SpriteOf("Food"), "resources/Decoration Fixture/Dish/Images/2") << "the tap applies the choice";

    // Goes to the middle of the hold, when the squash is complete. The time already spent since
    // the release is taken off, so that the check does not land later than that.
    h.Advance(game::ScrollButton::kSquashTime + game::ScrollButton::kHold / 2 - (h.now() - at));
    EXPECT_NEAR(thumb->transform()->localScale().x, game::ScrollButton::kSquash, 0.02);
    h.Advance(0.3);
    EXPECT_NEAR(thumb->transform()->localScale().x, 1, 1e-3);
}

TEST_F(DecorationKit, TheBarShowsTheLastCategoryOpenedAndReopensAnyOther) {
    const size_t dishThumbs = Bar()->childCount();
    ASSERT_EQ(dishThumbs, 2u);
    Played();

    Tap("Dish");
    h.Advance(0.1);
    EXPECT_EQ(Played()["button_click"], 0) << "the category shown already is left as it is";

    Tap("Stars");
    h.Advance(0.1);
    EXPECT_EQ(BarShows(), Thumbs("Stars", 3));
    EXPECT_EQ(Played()["button_click"], 1);
    EXPECT_FLOAT_EQ(Find(kBar)->GetComponent<engine::LayoutGroup>()->spacing, 20) << "with its own spacing";
    GameObject* first = Find(engine::Str(kBar, "/1"));
    Tap("Stars");
    h.Advance(0.1);
    EXPECT_EQ(Find(engine::Str(kBar, "/1")), first) << "tapped again, nothing is rebuilt";

    // The first category (code 1, thumbnails named from 1) comes back as any other.
    Tap("Dish");
    h.Advance(0.1);
    EXPECT_EQ(BarShows(), Thumbs("Dish", 2));
    // Spacing belongs to the category, so going back to Dish brings back 9 after the 20 of Stars.
    EXPECT_FLOAT_EQ(Find(kBar)->GetComponent<engine::LayoutGroup>()->spacing, 9);
    Tap("Dots");
    h.Advance(0.1);
    EXPECT_EQ(BarShows(), Thumbs("Dots", 3));
}

TEST_F(DecorationKit, OpeningOrHidingACategoryHidesTheTools) {
    Choose("Dots", {2});
    Tap(Topping("2-Dot")->gameObject()->Path());
    ASSERT_TRUE(Tools().isShown());
    Tap("Stars");
    EXPECT_FALSE(Tools().isShown());

    Category("Dots").HideSubItems();
    h.Advance(0.1);
    EXPECT_EQ(BarShows(), Thumbs("Stars", 3)) << "another category's bar is not its to empty";
    Tap(Topping("2-Dot")->gameObject()->Path());
    ASSERT_TRUE(Tools().isShown());
    // Hiding the category on show empties the bar and must also end its being the open one;
    // otherwise the tap on Stars below would be ignored as a tap on the category shown already.
    Category("Stars").HideSubItems();
    h.Advance(0.1);
    EXPECT_TRUE(BarShows().empty());
    EXPECT_FALSE(Tools().isShown());
    Tap("Stars");
    h.Advance(0.1);
    EXPECT_EQ(BarShows(), Thumbs("Stars", 3)) << "an emptied bar opens again";
}

TEST_F(DecorationKit, AMissingPictureIsAnErrorThatNamesItsPath) {
    // Errors are announced before the tap that causes them, so that they stay out of
    // UnexpectedErrorCount.
    engine::Log::ExpectError("\"Decoration Fixture/Missing/Thumbs/1\"");
    engine::Log::ExpectError("\"Decoration Fixture/Missing/Thumbs/2\"");
    Tap("Gaps");
    h.Advance(0.1);
    EXPECT_EQ(Bar()->childCount(), 2) << "the bar still offers both choices";

    engine::Log::ExpectError("no picture at resource path \"Decoration Fixture/Missing/Images/2\"");
    Category("Gaps").ApplyItem(2);
    h.Advance(0.1);
    EXPECT_TRUE(OnDish().empty()) << "nothing lands without its picture";
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);

    engine::Log::ExpectError("no choice 5 (it has 1 to 3)");
    // A number outside the choices is answered with an error that gives the valid range.
    Category("Dots").ApplyItem(5);
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    engine::Log::Reset();
}

}  // namespace
