// The slurry panel inside the soup making scene: the flour and the water on the clock, loud
// and muted; stirring that counts only in the bowl and only once the spoon has come, its loop
// sound out and back in, the bar that stops at full, the bowl's flight back to the soup; drops
// away from the bowl and a pause while the bag is held.
#include "game/stations/noodles_soup/slurry_making_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "tests/game/stations/noodles_soup/soup_test.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::Vec3;
using game::SlurryMakingScene;
using soup::kPanelJug;
using soup::kPanelSpoon;

// Fixture for the panel that opens inside the soup scene. The Open helpers play the station up to
// a given point and end with Played(), which drops the sounds counted so far, so a test that
// starts there counts its own sounds alone. The ASSERTs inside these void helpers leave just the
// helper, not the test that called it.
struct SlurryTest : soup::SoupTest {
    // The soup scene walked up to the panel, the flour offered.
    void OpenAtThePanel(bool muted = false) {
        Open(muted);
        ToThePanel();
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Flour").canDrag; }, 2));
        Played();
    }
    // Up to the spoon offered.
    void OpenAtTheSpoon() {
        // The second Put can follow directly, though the jug is offered some seconds after the
        // flour went in. The wait of up to 10 s then covers the water's own 7.55 s until the spoon
        // may stir.
        OpenAtThePanel();
        Put("Flour", "Bowl", [&] { return Panel().addingIng(); });
        Put(kPanelJug, "Bowl", [&] { return Panel().addingIng(); });
        ASSERT_TRUE(h.AdvanceUntil([&] { return Panel().mixingAllowed(); }, 10));
        Played();
    }
    // The slurry's progress is the opacity of its picture, from 0 for none to 1 for done. The
    // bar's filler runs alongside it from x = -411 to 0.
    float Mixture() { return Panel().mixture->color.a; }
    float Filler() { return Panel().progressBarFiller->anchoredPosition().x; }
    // The spoon stays held after this, so the tests can go on moving the pointer without a new
    // press.
    void IntoTheBowl() { ASSERT_GE(CarryOnto(kPanelSpoon, "Bowl", [&] { return Panel().inVessel(); }), 0); }
    // The held spoon back over the bowl's middle.
    void BackIntoTheBowl() {
        float x = 0, y = 0;
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf("Bowl", x, y, why)) << why;
        h.driver().Move(x, y);
        h.Frame();
    }
    std::string SpoonSprite() { return Panel().spatullaImage->sprite.path(); }
    // A point clear of the bowl; the frame after the move lets the station notice that the spoon
    // has left before a test reads inVessel().
    void OutOfTheBowl() {
        h.driver().Move(1100, 650);
        h.Frame();
    }
};

struct SlurryRun : SlurryTest, testing::WithParamInterface<bool> {};

TEST_P(SlurryRun, FlourThenWaterThenTheSpoon) {
    const bool muted = GetParam();
    OpenAtThePanel(muted);
    SlurryMakingScene& p = Panel();
    EXPECT_NEAR(ItemOf("Flour").transform()->localPosition().x, SlurryMakingScene::kOfferX, kTol);
    // While the panel is open its flour reports to the panel's controller and not to the soup's.
    EXPECT_EQ(ItemOf("Flour").sceneManagerObject(), p.gameObject());
    // Either sign will do, since a running hint may have its hand hidden at this very moment.
    EXPECT_TRUE(HintShown() || Hint().isShowingHelp);

    // CarryOnto() returns the time of the contact, or a negative value on failure, so it is
    // checked before it becomes the zero of the timeline below.
    const double flour = CarryOnto("Flour", "Bowl", [&] { return p.addingIng(); }, true);
    ASSERT_GE(flour, 0);
    ExpectNear(ItemOf("Flour").transform()->localPosition(), SlurryMakingScene::kFlourPourPosition);
    EXPECT_FALSE(ItemOf("Flour").canDrag);
    Played();
    support::Timeline f(h, flour);
    f.Expect("flour in", [&] { return std::fabs(p.flourInBowl->transform()->localPosition().y - 30) < 1e-3f; }, 5.15);
    // The remainder folds the angle into -180 to 180. A bag resting at 359.9995 degrees reads as
    // -0.0005 and counts as upright, where the raw angle would miss by a whole turn.
    f.Expect("bag upright", [&] { return std::fabs(std::remainder(ItemOf("Flour").transform()->localEulerAngles().z, 360.0f)) < 1e-3f; }, 5.9);
    f.Expect("jug offered", [&] { return ItemOf(kPanelJug).canDrag; }, 7.8);
    f.RunUntil(8);
    f.CheckEvents(2 * kStep, 3 * kStep);
    f.CheckSounds({{"flour_pour", 1.45}, {"voice over", 5.9}, {"slide_out", 6.6}, {"slide_in", 6.9}}, muted, 2 * kStep);

    const double water = CarryOnto(kPanelJug, "Bowl", [&] { return p.addingIng(); }, true);
    ASSERT_GE(water, 0);
    Played();
    // The clock starts again at the water's contact, so these times are not counted from the
    // flour.
    support::Timeline w(h, water);
    w.Expect("water in", [&] { return std::fabs(p.waterInBowl->transform()->localScale().x - 1) < 1e-3f; }, 5.15);
    w.Expect("spoon offered", [&] { return p.mixingAllowed(); }, 7.55);
    w.RunUntil(7.7);
    w.CheckEvents(2 * kStep, 3 * kStep);
    w.CheckSounds({{"water_pour", 1.65}, {"voice over", 5.9}, {"slide_out", 6.6}, {"slide_in", 6.8}}, muted, 2 * kStep);
    EXPECT_TRUE(p.progressBar->activeSelf());
    // The spoon already has its dipped picture when it is offered, before the player has moved it.
    EXPECT_EQ(SpoonSprite(), "sprites/kitchen/spoon_in_slurry");
    ExpectNear(Hint().transform()->localPosition(), {-132, -190, 0});
    EXPECT_TRUE(Hint().isShowingHelp);
}

INSTANTIATE_TEST_SUITE_P(Sound, SlurryRun, support::LoudAndMuted(), support::SoundName);

TEST_F(SlurryTest, StirringCountsOnlyInTheBowlAndTheSameLoopComesBack) {
    OpenAtTheSpoon();
    SlurryMakingScene& p = Panel();
    IntoTheBowl();
    ASSERT_NE(p.loop(), nullptr);
    // Kept so that the source found after the spoon's return can be compared with this very one.
    engine::AudioSource* loop = p.loop();
    EXPECT_TRUE(loop->isPlaying());
    StirInTheBowl(2);
    const float mixed = Mixture();
    // Stirring adds 0.175 of opacity a second, so 2 s give 0.35. The bar covers 411 units at the
    // same rate, 411 * 0.175 = 71.925 a second, and stands near -267.
    EXPECT_NEAR(mixed, 2 * 0.175f, 0.02f);
    EXPECT_NEAR(Filler(), -411 + 2 * 71.925f, 3);

    OutOfTheBowl();
    EXPECT_FALSE(p.inVessel());
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(SpoonSprite(), "sprites/kitchen/spoon");
    // The pointer swings between x = 1080 and 1120, so there is real movement to be ignored, not
    // just a spoon at rest.
    for (int i = 0; i < 60; ++i) h.driver().Move(1100 + (i % 2 ? 20.0f : -20.0f), 650);
    EXPECT_FLOAT_EQ(Mixture(), mixed) << "stirring beside the bowl counts for nothing";

    BackIntoTheBowl();
    EXPECT_TRUE(p.inVessel());
    EXPECT_EQ(SpoonSprite(), "sprites/kitchen/spoon_in_slurry");
    EXPECT_EQ(p.loop(), loop);
    EXPECT_TRUE(loop->isPlaying()) << "the same source plays again";
    // A full slurry takes 1 / 0.175, about 5.71 s. With 2 s already stirred, this stops 0.2 s
    // short, at an opacity of about 0.965.
    StirInTheBowl(1 / 0.175 - 2 - 0.2);
    EXPECT_FALSE(p.done());
    float x = 0, y = 0;
    std::string why;
    ASSERT_TRUE(engine::Driver::ScreenPointOf("Bowl", x, y, why)) << why;
    // The last bit is stirred in single moves that end as soon as done() turns true, so the time
    // read next is that of the finish and can serve as zero for the bowl's flight.
    for (int i = 0; i < 30 && !p.done(); ++i) h.driver().Move(x + (i % 2 ? 30.0f : -30.0f), y);
    ASSERT_TRUE(p.done());
    const double done = h.now();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FALSE(p.mixingAllowed());
    EXPECT_NEAR(Filler(), 0, 2) << "the bar is full with the slurry";

    // Ticks after the end change nothing; 0.5 s later the bowl flies 0.5 s to the soup's bowl.
    const float final = Mixture();
    p.IsMixing();
    EXPECT_FLOAT_EQ(Mixture(), final);
    support::Timeline t(h, done);
    t.Expect("panel's backdrop gone", [&] { return !p.bg->activeSelf(); }, 0.5);
    t.Expect("soup controller back", [&] { return Station().isActiveAndEnabled(); }, 1.0);
    t.RunUntil(1.2);
    t.CheckEvents(2 * kStep, 2 * kStep);
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_TRUE(ItemOf("Slurry").gameObject()->activeSelf());
    // The panel's bowl ends exactly where the soup's own slurry bowl now stands, so one takes over
    // from the other in place.
    ExpectNear(p.bowl->position(), ItemOf("Slurry").transform()->position());
}

TEST_F(SlurryTest, TicksBeforeTheSpoonHasComeChangeNothing) {
    OpenAtThePanel();
    // The contact and the ticks are called directly, with the flour still on offer. Being in the
    // bowl is therefore not enough: mixingAllowed() has to be true as well.
    Panel().ItemOnTriggerEnter(Panel().bowl->gameObject());
    for (int i = 0; i < 30; ++i) {
        Panel().IsMixing();
        h.Frame();
    }
    EXPECT_FLOAT_EQ(Mixture(), 0);
    EXPECT_NEAR(Filler(), -411, kTol);
}

TEST_F(SlurryTest, TheBarStopsAtFullWhileTheSlurryIsNotDone) {
    OpenAtTheSpoon();
    // A bar that starts further on than the slurry: it stops at full, the slurry alone decides.
    Panel().progressBarFiller->SetAnchoredPosition({-100, 0});
    IntoTheBowl();
    // From -100 the bar needs about 1.4 s at 71.925 a second, and 3 s would carry it some 116
    // units too far if it were not held at 0. The slurry is then at just 3 * 0.175 = 0.525.
    StirInTheBowl(3);
    EXPECT_FALSE(Panel().done());
    EXPECT_LT(Mixture(), 1);
    EXPECT_FLOAT_EQ(Filler(), 0) << "it stops at full, not a step beyond";
}

TEST_F(SlurryTest, TheFlourDroppedAwayFromTheBowlGoesBackWithoutAHint) {
    OpenAtThePanel();
    const Vec3 rest = ItemOf("Flour").transform()->localPosition();
    DropAway("Flour", 200, 650);
    h.Frame();
    EXPECT_EQ(Played()["drop"], 1);
    ExpectNear(ItemOf("Flour").transform()->localPosition(), rest);
    h.Advance(1.5);
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_TRUE(ItemOf("Flour").canDrag);
}

TEST_F(SlurryTest, APauseWhileTheBagIsHeldPutsItBack) {
    OpenAtThePanel();
    const Vec3 rest = ItemOf("Flour").transform()->localPosition();
    HoldAway("Flour", 200, 650);
    // Without this check the test could pass with a bag that never left its place.
    ASSERT_TRUE(ItemOf("Flour").isHoldingItem);
    Panel().OnApplicationPause(true);
    // No frame runs between the pause and this check, so the bag has to be back within the call
    // itself.
    ExpectNear(ItemOf("Flour").transform()->localPosition(), rest);
}

}  // namespace
