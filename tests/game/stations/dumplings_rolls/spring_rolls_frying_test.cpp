// The spring rolls frying station on the simulated clock: the oil pour and the frying against
// their timelines, loud and muted; then the rolls lifted out with the spatula, in any order,
// with the misses that change nothing, a release that drops the roll back, one hint at a time,
// and the stove going off by itself after the third.
#include "game/stations/dumplings_rolls/spring_rolls_frying_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/components/wiggle.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::Item;
using game::SpringRollsFryingScene;

constexpr const char* kShelfRoll = "Canvas/Tray Place/Rolls On Shelf/Roll";

struct SpringRollsFryingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Spring Rolls Frying Scene", muted, 0.6); }

    SpringRollsFryingScene& Station() {
        return *h.Find("SceneManager")->GetComponent<SpringRollsFryingScene>();
    }
    Item& Bottle() { return *Station().oilBottle; }
    Item& Spatula() { return *Station().spatula; }
    Transform* Oil() { return Station().pan->transform()->Find("Oil"); }
    Transform* Slot(int i) { return Station().rollsInPan->GetChild(i); }
    GameObject* OnPlate(int i) { return Station().plate->transform()->GetChild(0)->GetChild(i)->gameObject(); }
    GameObject* Carried() { return Spatula().transform()->Find("Roll")->gameObject(); }
    engine::Button& PowerButton() { return *Station().powerButton->gameObject()->GetComponent<engine::Button>(); }

    // Switched on and the bottle carried onto the pan; the time the pour began.
    double PourOil() {
        EXPECT_TRUE(Tap("Power Button"));
        h.Advance(0.2);
        const double at = CarryOnto("Canvas/Oil", "Pan", [&] { return Station().addingIng(); }, true);
        EXPECT_GE(at, 0) << "the pan did not take the oil";
        return at;
    }
    // One roll from the tray into the pan, let go there.
    void PutRoll() {
        const int before = Station().inPan();
        EXPECT_GE(CarryOnto(kShelfRoll, "Pan", [&, before] { return Station().inPan() > before; }, true), 0);
        h.Frame();  // the roll taken is gone by the end of the frame
    }
    // Oil in, three rolls in; the time the third went in.
    double FillThePan() {
        PourOil();
        h.Advance(6.6);
        for (int i = 0; i < 3; ++i) PutRoll();
        return h.now();
    }
    // Fried and the spatula free to lift.
    void Fry() {
        FillThePan();
        h.Advance(SpringRollsFryingScene::kFryDelay + SpringRollsFryingScene::kDoneFryingDelay + 2 * kStep);
        ASSERT_TRUE(Station().fried());
    }

    // Where the finger holds the spatula for its blade to be at `world`.
    Vec3 Blade(Vec3 world) {
        const Vec3 handle = Spatula().transform()->position();
        const Vec3 blade = Spatula().transform()->TransformPoint({-20, -104, 0});
        return world + (handle - blade);
    }
    // The blade straight onto the roll, passing over no other on the way.
    bool Lift(int slot) {
        const engine::Vec2 to = engine::Camera::WorldToScreenPoint(Blade(Slot(slot)->position()));
        finger = to;
        h.driver().Move(to.x, to.y - 2);
        h.driver().Move(to.x, to.y);
        return Station().carried() != nullptr;
    }
    bool Lay() {
        const int before = Station().onPlate();
        return MoveTo(Blade(Station().plate->transform()->position()), [&, before] { return Station().onPlate() > before; });
    }
};

struct SpringRollsFryingRun : SpringRollsFryingTest, testing::WithParamInterface<bool> {};

// From the bottle's touch on the pan: tipped in 0.5 s, oil 1.4-4.9 s, upright by 5.5 s, away
// 5.6-6.25 s, the rolls offered at 6.5 s.
TEST_P(SpringRollsFryingRun, TheOilPour) {
    const bool muted = GetParam();
    Open(muted);
    SpringRollsFryingScene& s = Station();
    EXPECT_FALSE(Bottle().canDrag);
    ASSERT_TRUE(Tap("Power Button"));
    EXPECT_TRUE(Bottle().canDrag);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_EQ(SpriteOf("Power Button"), s.onButton.path());
    Played();
    h.Advance(0.2);
    const double at = CarryOnto("Canvas/Oil", "Pan", [&] { return s.addingIng(); }, true);
    ASSERT_GE(at, 0);
    Played();
    EXPECT_FALSE(Bottle().canDrag);
    EXPECT_EQ(Bottle().transform()->parent(), s.pan->transform());

    auto rotation = [&] { return Bottle().transform()->localEulerAngles().z; };
    auto near = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)) < 0.5f; };
    support::Timeline t(h, at);
    t.Expect("tipped", [&] { return near(rotation(), -100); }, 0.5);
    t.Expect("oil growing", [&] { return Oil()->localScale().x > 0.11f; }, 1.4);
    t.Expect("oil full", [&] { return Oil()->localScale().x > 0.999f; }, 4.9);
    t.Expect("upright", [&] { return Oil()->localScale().x > 0.999f && near(rotation(), 0); }, 5.5);
    t.Expect("leaving", [&] { return std::fabs(Bottle().transform()->localPosition().x + 150) > 0.01f; }, 5.6);
    t.Expect("rolls offered", [&] {
        GameObject* roll = Find(kShelfRoll);
        return roll && roll->GetComponent<Item>()->canDrag;
    }, 6.5);
    t.Expect("off stage", [&] { return engine::Stage::WhollyOffScreen(Bottle().gameObject()); }, 6.25);
    t.Expect("bottle gone", [&] { return !Bottle().gameObject()->activeSelf(); }, 6.5);
    t.RunUntil(7);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"oil_pour", 1.4}, {"voice over", 5.6}, {"slide_out", 5.94}}, muted, 2 * kStep);
    EXPECT_FALSE(s.addingIng());
    // Home again, hidden.
    EXPECT_NE(Bottle().transform()->parent(), s.pan->transform());
    EXPECT_TRUE(Hint().isShowingHelp);
}

// From the third roll in: the tray leaves, the frying starts a second later with the plate and
// the spatula coming in, the rolls go golden over 8 s and the spatula is freed at 9.15 s.
TEST_P(SpringRollsFryingRun, TheFrying) {
    const bool muted = GetParam();
    Open(muted);
    SpringRollsFryingScene& s = Station();
    PourOil();
    h.Advance(6.6);
    PutRoll();
    PutRoll();
    EXPECT_EQ(s.inPan(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i)->gameObject()->activeSelf(), i < 2) << i;
    Played();
    const double at = CarryOnto(kShelfRoll, "Pan", [&] { return s.inPan() == 3; }, true);
    ASSERT_GE(at, 0);
    std::map<std::string, int> in{{"pick", 1}, {"sizzle", 1}, {"voice over", 1}};
    if (muted) in.clear();
    EXPECT_EQ(Played(), in);

    Transform* picture = Slot(0)->GetChild(0);
    auto* golden = picture->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    const Vec3 spatulaIn = Spatula().transform()->localPosition();
    support::Timeline t(h, at);
    t.Expect("tray gone", [&] { return s.rollsOnShelf->localPosition().x > 549; }, 0.9);
    t.Expect("frying", [&] { return s.progressBar->activeSelf(); }, 1.0);
    t.Expect("wiggling", [&] { return picture->gameObject()->GetComponent<game::Wiggle>()->canWiggle; }, 1.0);
    t.Expect("plate in", [&] {
        return !engine::Tween::IsTweening(s.plate.get()) &&
               std::fabs(s.plate->transform()->localPosition().x - SpringRollsFryingScene::kPlateInX) < 0.5f;
    }, 2.4);
    t.Expect("spatula home", [&] {
        return std::fabs(Spatula().startPosition.x - SpringRollsFryingScene::kSpatulaInX) < 0.5f &&
               Spatula().transform()->localPosition().x < spatulaIn.x;
    }, 2.4);
    t.Expect("golden", [&] { return golden->color.a > 0.999f; }, 9.0);
    t.Expect("bar off", [&] { return !s.progressBar->activeSelf() && s.fried(); }, 9.15);
    t.Expect("spatula free", [&] { return Spatula().canDrag; }, 9.15);
    t.Expect("hint to the rolls", [&] { return HintShown(); }, 10.65);
    t.RunUntil(11);
    t.CheckEvents(2 * kStep, 3 * kStep);
    t.CheckSounds({{"slide_out", 0.6}, {"frying_loop", 1.0}, {"slide_in", 2.0}},
                  muted, 2 * kStep);
    // The last roll was destroyed in the pan: nothing is held, so the hint shows, from the
    // spatula to the first roll.
    ExpectNear(HintPoint("helpStartPos"), Spatula().transform()->position() + SpringRollsFryingScene::kSpatulaHintFrom);
    ExpectNear(HintPoint("helpEndPos"), Slot(0)->position() + SpringRollsFryingScene::kSlotHintTo);
    // The puffs go on until the stove is off.
    EXPECT_TRUE(s.IsInvoking("SmokeAnimation"));
}

INSTANTIATE_TEST_SUITE_P(Sound, SpringRollsFryingRun, support::LoudAndMuted(), support::SoundName);

// A roll into the pan while one is carried from the tray a second time does nothing more;
// touching a roll with the spatula before the frying is done does nothing.
TEST_F(SpringRollsFryingTest, TheSpatulaWaitsForTheFrying) {
    Open();
    FillThePan();
    h.Advance(SpringRollsFryingScene::kFryDelay + 2);
    // Still frying: draggable only once done, so try by hand.
    Spatula().EnableDrag(true);
    Grab("Spatula");
    EXPECT_FALSE(Lift(0));
    h.driver().Release();
    EXPECT_TRUE(Slot(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Carried()->activeSelf());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// Lifting and laying down in any order: the plate fills its places in order, a second roll is
// not lifted while one is carried, the plate takes nothing from an empty spatula, and a release
// drops the carried roll back into the pan to be lifted again.
TEST_F(SpringRollsFryingTest, RollsOntoThePlateInAnyOrder) {
    Open();
    SpringRollsFryingScene& s = Station();
    Fry();

    // The plate touched with nothing on the spatula.
    Grab("Spatula");
    EXPECT_FALSE(Lay());
    // The middle roll, then the others touched while it is carried.
    ASSERT_TRUE(Lift(1));
    EXPECT_EQ(s.carried(), Slot(1)->gameObject());
    EXPECT_FALSE(Slot(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Carried()->activeSelf());
    EXPECT_FALSE(s.smoke->activeSelf());
    MoveTo(Blade(Slot(0)->position()), [] { return false; });
    MoveTo(Blade(Slot(2)->position()), [] { return false; });
    EXPECT_EQ(s.carried(), Slot(1)->gameObject());
    EXPECT_TRUE(Slot(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Slot(2)->gameObject()->activeSelf());
    // Let go: back into the pan.
    h.driver().Release();
    h.Frame();
    EXPECT_EQ(s.carried(), nullptr);
    EXPECT_TRUE(Slot(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Carried()->activeSelf());
    EXPECT_EQ(s.onPlate(), 0);

    const int order[] = {2, 1, 0};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(testing::Message() << "roll " << n + 1);
        h.Advance(0.3);
        Grab("Spatula");
        ASSERT_TRUE(Lift(order[n]));
        ASSERT_TRUE(Lay());
        EXPECT_EQ(s.onPlate(), n + 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(OnPlate(i)->activeSelf(), i <= n) << i;
        EXPECT_FALSE(Slot(order[n])->gameObject()->activeSelf());
        EXPECT_FALSE(Carried()->activeSelf());
        h.driver().Release();
        h.Frame();
    }
}

// After the third roll the spatula goes home and cannot be dragged, and the stove goes off by
// itself: the power button is never pressed, the next button comes 2.05 s later.
TEST_F(SpringRollsFryingTest, TheStoveGoesOffAfterTheThirdRoll) {
    Open();
    SpringRollsFryingScene& s = Station();
    Fry();
    for (int n = 0; n < 3; ++n) {
        h.Advance(0.3);
        Grab("Spatula");
        ASSERT_TRUE(Lift(n));
        Played();
        ASSERT_TRUE(Lay());
        if (n < 2) h.driver().Release();
    }
    EXPECT_FALSE(Spatula().canDrag);
    ExpectNear(Spatula().transform()->localPosition(), Spatula().startPosition);
    EXPECT_EQ(SpriteOf("Power Button"), s.offButton.path());
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_FALSE(s.IsInvoking("SmokeAnimation"));
    const auto played = Played();
    EXPECT_EQ(played.count("place"), 1u);
    EXPECT_EQ(played.count("switch"), 1u);
    EXPECT_EQ(played.count("stove_loop"), 1u);
    h.driver().Release();
    h.Advance(2.05 - 2 * kStep);
    EXPECT_FALSE(h.Find("Next Button")->activeInHierarchy());
    h.Advance(3 * kStep);
    EXPECT_TRUE(h.Find("Next Button")->activeInHierarchy());
    ASSERT_TRUE(Tap("Next Button"));
    h.Advance(0.5);
    EXPECT_EQ(game::Constants::nextScene, "Spring Rolls Eating Scene");
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// One hint at a time: the blink at the plate stops when the roll is laid down, and a release
// that drops the roll back replaces the blink with the hint to the rolls.
TEST_F(SpringRollsFryingTest, OneHintAtATime) {
    Open();
    Fry();
    Grab("Spatula");
    ASSERT_TRUE(Lift(0));
    h.Advance(0.7);
    EXPECT_TRUE(Hint().IsInvoking("ShowBlinkHelp"));
    ASSERT_TRUE(Lay());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(Hint().IsInvoking("ShowBlinkHelp"));
    h.Advance(3.5);
    EXPECT_FALSE(HintShown());

    // A roll carried and let go: only the drag hint, a second later.
    ASSERT_TRUE(Lift(1));
    h.Advance(0.7);
    h.driver().Release();
    h.Frame();
    EXPECT_FALSE(Hint().IsInvoking("ShowBlinkHelp"));
    EXPECT_TRUE(Hint().IsInvoking("ShowHelp"));
    const Vec3 plateHand = Station().plate->transform()->position() + SpringRollsFryingScene::kPlateHandOffset;
    bool shown = false;
    for (int i = 0; i < 5 * 60; ++i) {
        h.Frame();
        if (!HintShown()) continue;
        shown = true;
        EXPECT_GT((Hint().transform()->position() - plateHand).Length(), 0.3f) << "blinking at the plate";
    }
    EXPECT_TRUE(shown);
}

// The bottle and a roll let go away from the pan go back to their places as they were, picture
// and all, with the drop sound, the hint again a second later, and can be carried in after all.
TEST_F(SpringRollsFryingTest, PropsLetGoAwayGoBack) {
    Open();
    SpringRollsFryingScene& s = Station();
    ASSERT_TRUE(Tap("Power Button"));
    h.Advance(1.6);
    struct Prop {
        const char* path;
        const char* picture;  // the child that draws it
    };
    for (const Prop& p : {Prop{"Canvas/Oil", "Image"}, Prop{kShelfRoll, "Roll Picture"}}) {
        SCOPED_TRACE(p.path);
        GameObject* prop = Find(p.path);
        ASSERT_NE(prop, nullptr);
        auto* picture = prop->transform()->Find(p.picture)->gameObject()->GetComponent<engine::Image>();
        const std::string sprite = picture->sprite.path();
        const engine::Vec2 size = picture->transform()->sizeDelta();
        const Vec3 home = prop->transform()->position();
        Played();
        DropAway(p.path, 640, 650);
        h.Frame();
        ExpectNear(prop->transform()->position(), home);
        EXPECT_EQ(picture->sprite.path(), sprite);
        EXPECT_NEAR(picture->transform()->sizeDelta().x, size.x, kTol);
        EXPECT_TRUE(prop->GetComponent<Item>()->canDrag);
        EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
        h.Advance(0.9);
        EXPECT_FALSE(HintShown());
        h.Advance(0.3);
        EXPECT_TRUE(HintShown());
        if (p.picture == std::string("Image")) {
            EXPECT_GE(CarryOnto(p.path, "Pan", [&] { return s.addingIng(); }, true), 0);
            h.Advance(6.6);
        } else {
            PutRoll();
            EXPECT_EQ(s.inPan(), 1);
        }
    }
}

// Pausing with the last roll put in destroyed in the pan holds nothing to put back; pausing
// while a roll is carried ends the carry like a release: the roll drops back into the pan.
TEST_F(SpringRollsFryingTest, PausingMidFry) {
    Open();
    SpringRollsFryingScene& s = Station();
    FillThePan();
    h.Frame();
    ASSERT_EQ(s.selected(), nullptr);
    h.driver().Pause();
    h.driver().Resume();
    h.Advance(SpringRollsFryingScene::kFryDelay + SpringRollsFryingScene::kDoneFryingDelay + 2 * kStep);
    ASSERT_TRUE(s.fried());
    Grab("Spatula");
    ASSERT_TRUE(Lift(2));
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    EXPECT_EQ(s.carried(), nullptr);
    EXPECT_TRUE(Slot(2)->gameObject()->activeSelf());
    EXPECT_FALSE(Carried()->activeSelf());
    h.driver().Release();
    h.Advance(0.3);
    Grab("Spatula");
    ASSERT_TRUE(Lift(2));
    ASSERT_TRUE(Lay());
    EXPECT_EQ(s.onPlate(), 1);
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// At every screen shape the bottle is out of sight beyond the right edge before it is hidden.
TEST_F(SpringRollsFryingTest, TheBottleLeavesBeyondTheEdge) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1024, 768}, Size{1280, 720}, Size{2340, 1080}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        engine::Screen::SetSize(size.w, size.h);
        Open();
        const double at = PourOil();
        AdvanceTo(at + 6.25 + 2 * kStep);
        EXPECT_TRUE(Bottle().gameObject()->activeSelf());
        EXPECT_TRUE(engine::Stage::WhollyOffScreen(Bottle().gameObject()));
        // And it comes back home for nothing more.
        AdvanceTo(at + 6.6);
        EXPECT_FALSE(Bottle().gameObject()->activeSelf());
    }
    engine::Screen::SetSize(1280, 720);
}

}  // namespace
