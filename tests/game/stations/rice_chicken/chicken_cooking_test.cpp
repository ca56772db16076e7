// The chicken cooking station on the simulated clock, loud and muted: juice, sauce and vinegar
// poured one after another, the spices in their order with their sounds, the gravy boiling under
// its bar and puffs, the chicken offered and cooked in it, and the next button with the fry loop
// and the puffs going on; a second trigger during a pour, drops beside the pan and the spatula.
#include "game/stations/rice_chicken/chicken_cooking_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::ChickenCookingScene;
using game::Item;

// Helpers shared by the parameterised runs and the plain tests below. Open must come first, as it
// fills `props`; the carrying helpers then put an item on the pan and return the time it was
// taken, which the timelines use as their zero.
struct ChickenCookingTest : support::StationTest {
    void Open(bool muted = false) {
        StationTest::Open("Chicken Cooking Scene", muted, 0.6);
        // Looked up by full path because the bare name is ambiguous: the juice bowl has a child
        // that is also called "Juice".
        for (const char* name : {"Juice", "Sauce", "Vinegar"}) props[name] = h.Find(std::string("Canvas/") + name);
    }
    ChickenCookingScene& Station() { return *h.Find("SceneManager")->GetComponent<ChickenCookingScene>(); }
    // Kept: a bottle's path changes while it pours over the pan.
    GameObject* Prop(const std::string& name) { return props.count(name) ? props[name].get() : h.Find(name); }
    Item& ItemOf(const std::string& name) { return *Prop(name)->GetComponent<Item>(); }
    // Folds the angle into -180 to 180, so a tip to the right reads as a negative number: 310
    // degrees gives -50, the juice bowl's tilt, and 240 gives -120, the sauce bottle's.
    float Tilt(GameObject* go) { return std::remainder(go->transform()->localEulerAngles().z, 360.0f); }
    float Scale(GameObject* go) { return go->transform()->localScale().x; }
    float Alpha(GameObject* go) { return go->GetComponent<engine::Graphic>()->color.a; }
    // The alpha of the image two levels below a piece in the pan, which rises to 1 as the piece
    // cooks. `Transform` is the alias declared further down; member function bodies see the whole
    // class.
    float Glaze(int piece) {
        Transform* pieces = Station().chickenInPan->transform();
        return Alpha(pieces->GetChild(piece)->GetChild(0)->GetChild(0)->gameObject());
    }
    // The stove's and then the fry's loop play on this source. The boiling has its own,
    // `heatingSource()`, so the two can sound together.
    engine::AudioSource* Loop() { return Station().sfx->source(); }
    bool NextShown() { return h.Find("Next Button")->activeSelf(); }
    bool Adding() { return Station().addingIng(); }
    std::string PathOf(const std::string& name) { return props.count(name) ? "Canvas/" + name : name; }
    // Two signs count as taken: a pour keeps `addingIng` set for seconds, while a spice clears it
    // at once and can only be recognised by having been hidden. A negative time means it was not
    // taken; that fails the test but does not stop it.
    double PutInPan(const std::string& name) {
        const double at = CarryOnto(PathOf(name), "Pan", [&] { return Adding() || !Prop(name)->activeSelf(); }, true);
        EXPECT_GE(at, 0) << name << " was never taken";
        return at;
    }
    // The three pours, each waited out.
    void PourAll() {
        Tap("Power Button");
        for (const char* name : {"Juice", "Sauce", "Vinegar"}) {
            ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(name).canDrag; }, 8)) << name;
            PutInPan(name);
            // Both conditions matter before the next bottle: a trigger that arrives while an
            // ingredient is still being added is ignored.
            ASSERT_TRUE(h.AdvanceUntil([&] { return !Prop(name)->activeSelf() && !Adding(); }, 8)) << name;
        }
    }
    void AddSpices() {
        for (const char* name : {"Chilli", "Ginger", "Garlic"}) {
            ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(name).canDrag; }, 3)) << name;
            // A spice can be draggable while its board is still sliding, so the carry waits for it
            // to stand still.
            h.Advance(0.6);  // the board has come in
            PutInPan(name);
        }
    }

    using Transform = engine::Transform;
    // Handles taken once in Open. A name found here is also what makes PathOf add the canvas
    // prefix; other names are looked up afresh on each call.
    std::map<std::string, engine::Ref<GameObject>> props;
};

// The parameter is `muted`: true runs the same steps with the sound off.
struct ChickenCookingRun : ChickenCookingTest, testing::WithParamInterface<bool> {};

// The juice pours its own way: tipped less, the level in the bowl sinking, the swirl in the pan.
TEST_P(ChickenCookingRun, TheJuiceThenTheSauceThenTheVinegar) {
    const bool muted = GetParam();
    Open(muted);
    ChickenCookingScene& s = Station();
    Tap("Power Button");
    EXPECT_TRUE(ItemOf("Juice").canDrag);
    EXPECT_FALSE(ItemOf("Sauce").canDrag);
    h.Advance(2);
    // Reads and drops what has sounded so far, so that later checks hear only what follows.
    Played();

    // The juice's surface inside the bowl. Its height is read in local coordinates, so the bowl's
    // tipping does not disturb it; it sinks from about 0 to -25.
    GameObject* surface = Prop("Juice")->transform()->Find("Juice")->GetChild(0)->gameObject();
    const double juice = PutInPan("Juice");
    Played();
    // Times are seconds after the juice was taken. The conditions are all registered before the
    // clock runs, so they need not be listed in order of time.
    support::Timeline t(h, juice);
    t.Expect("bowl tipped", [&] { return std::fabs(Tilt(Prop("Juice")) + 50) < kTol; }, 0.5);
    t.Expect("juice sinking", [&] { return surface->transform()->localPosition().y < -1e-3f; }, 1.0);
    t.Expect("bowl nearly empty", [&] { return std::fabs(surface->transform()->localPosition().y + 25) < kTol; }, 4.5);
    t.Expect("swirl growing", [&] { return Scale(s.juiceSwirlInPan.get()) > 0.11f; }, 1.0);
    t.Expect("juice in", [&] { return std::fabs(Scale(s.juiceInPan.get()) - 1) < 1e-3f; }, 4.4);
    t.Expect("swirl gone", [&] { return !s.juiceSwirlInPan->activeSelf(); }, 4.5);
    t.Expect("sauce offered", [&] { return ItemOf("Sauce").canDrag; }, 6.0);
    t.RunUntil(6.3);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({{"sauce_pour", 1.4}, {"voice over", 5.1}, {"slide_out", 5.44}}, muted, 2 * kStep);
    EXPECT_FALSE(Prop("Juice")->activeSelf());

    const double sauce = PutInPan("Sauce");
    Played();
    support::Timeline u(h, sauce);
    u.Expect("bottle tipped", [&] { return std::fabs(Tilt(Prop("Sauce")) + 120) < kTol; }, 0.5);
    u.Expect("sauce in", [&] { return std::fabs(Scale(s.sauce.get()) - 1) < 1e-3f; }, 4.4);
    u.Expect("vinegar offered", [&] { return ItemOf("Vinegar").canDrag; }, 6.0);
    u.RunUntil(6.3);
    u.CheckEvents(2 * kStep, 2 * kStep);
    // Fails only if the chilli can be taken while its board is hidden; not being offered yet, or
    // being offered on a visible board, both pass.
    EXPECT_FALSE(ItemOf("Chilli").canDrag && !s.gingerNgarlic->activeInHierarchy());

    const double vinegar = PutInPan("Vinegar");
    Played();
    // The board's resting place off to the side, read before it starts to move; "board coming"
    // below is any departure from it.
    const float boardOut = s.gingerNgarlic->transform()->localPosition().x;
    support::Timeline v(h, vinegar);
    v.Expect("vinegar in", [&] { return std::fabs(Scale(s.vinegar.get()) - 1) < 1e-3f; }, 4.4);
    v.Expect("board coming", [&] { return std::fabs(s.gingerNgarlic->transform()->localPosition().x - boardOut) > 1e-3f; },
             6.5);
    v.Expect("board in", [&] { return std::fabs(s.gingerNgarlic->transform()->localPosition().x) < kTol; }, 7.25);
    v.RunUntil(8.6);
    v.CheckEvents(2 * kStep, 2 * kStep);
    v.CheckSounds({{"sauce_pour", 1.4}, {"voice over", 5.1}, {"slide_out", 5.44}, {"slide_in", 6.7}}, muted, 2 * kStep);
    EXPECT_TRUE(HintShown());
    // The swirl never came back for the sauce or the vinegar.
    EXPECT_FALSE(s.juiceSwirlInPan->activeSelf());
    const Vec3 pan = s.pan->transform()->position();
    ExpectNear(HintPoint("helpEndPos"), pan + ChickenCookingScene::kSpiceHintTo);
}

// Chilli, ginger and garlic in their order, the gravy boiling, the chicken in it, and on.
TEST_P(ChickenCookingRun, SpicesGravyAndTheChickenCookingInIt) {
    const bool muted = GetParam();
    Open(muted);
    ChickenCookingScene& s = Station();
    PourAll();
    // The board arrives about 7.25 s after the vinegar is taken, later than the point where
    // PourAll returns, so it needs this extra time.
    h.Advance(1.5);
    EXPECT_TRUE(ItemOf("Chilli").canDrag);
    EXPECT_FALSE(ItemOf("Ginger").canDrag);
    EXPECT_FALSE(ItemOf("Garlic").canDrag);
    Played();

    const std::map<std::string, std::string> sound = {{"Chilli", "chilli_drop"}, {"Ginger", "veg_garlic"}, {"Garlic", "veg_garlic"}};
    const std::map<std::string, GameObject*> inPan = {{"Chilli", s.chilli.get()}, {"Ginger", s.ginger.get()}, {"Garlic", s.garlic.get()}};
    double garlicAt = 0;
    for (const char* name : {"Chilli", "Ginger", "Garlic"}) {
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(name).canDrag; }, 1)) << name;
        EXPECT_FALSE(inPan.at(name)->activeSelf()) << name;
        // Held from before the carry, so the check afterwards is on the very object that was
        // dropped, whatever a lookup by name would find by then.
        engine::Ref<GameObject> spice = h.Find(name);
        // Overwritten on each turn, so after the loop it holds the garlic's time, from which the
        // gravy's timeline counts.
        garlicAt = PutInPan(name);
        EXPECT_FALSE(spice->activeSelf()) << name;
        EXPECT_TRUE(inPan.at(name)->activeSelf()) << name;
        EXPECT_FALSE(Adding()) << name << ": cleared at once";
        // The whole map is compared, so an extra sound fails as surely as a missing one.
        std::map<std::string, int> heard = {{"pick", 1}, {sound.at(name), 1}};
        if (muted) heard.clear();
        EXPECT_EQ(Played(), heard) << name;
    }

    support::Timeline g(h, garlicAt);
    g.Expect("gravy", [&] { return s.gravyInPan->activeSelf() && !s.juiceInPan->activeSelf(); }, 0.75);
    g.Expect("bar running", [&] { return s.progressBar->activeSelf(); }, 0.75);
    g.Expect("first puff", [&] { return Alpha(s.smoke.get()) > 0.01f; }, 1.75);
    g.Expect("bar full", [&] { return std::fabs(s.progressBarFiller->transform()->localPosition().x) < kTol; }, 8.75);
    g.Expect("plate in", [&] { return std::fabs(s.chickenPlate->transform()->localPosition().x) < kTol; }, 11.0);
    // The plate can be taken a quarter of a second before it stops at 11.0; the run to 11.2 lets
    // it settle before it is carried.
    g.Expect("plate offered", [&] { return s.chickenPlate->canDrag; }, 10.75);
    g.RunUntil(11.2);
    g.CheckEvents(2 * kStep, 2 * kStep);
    g.CheckSounds({{"boiling_loop", 0.75}, {"slide_in", 10.45}}, muted, 2 * kStep);
    // The bar has two moving parts: the filler runs from -411 to 0, while the marker stops at 177
    // here and goes on to 206 with the chicken.
    EXPECT_NEAR(s.progressBarFillerItem->transform()->localPosition().x, 177, kTol);
    ASSERT_NE(s.heatingSource(), nullptr);
    EXPECT_EQ(s.heatingSource()->isPlaying(), !muted);
    EXPECT_EQ(Loop()->clip.name(), muted ? "" : "stove_loop");

    // Kept from before the drop, so that the check below is on the same source that was just
    // boiling.
    engine::AudioSource* boiling = s.heatingSource();
    const double in = PutInPan("Chicken Plate");
    EXPECT_FALSE(boiling->isPlaying());
    EXPECT_EQ(Loop()->clip.name(), muted ? "" : "frying_loop");
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_TRUE(s.chickenInPan->activeInHierarchy());
    // The filler starts over; the marker goes on from where the gravy's run left it.
    EXPECT_NEAR(s.progressBarFiller->transform()->localPosition().x, -411, 1);
    EXPECT_NEAR(s.progressBarFillerItem->transform()->localPosition().x, 177, 1);
    support::Timeline f(h, in);
    f.Expect("spatula in", [&] { return s.spatula->canDrag; }, 0.75);
    f.Expect("glazed, gravy soaked up", [&] { return Glaze(0) > 0.999f && Glaze(4) > 0.999f && Alpha(s.gravyInPan.get()) < 1e-3f; }, 15);
    f.Expect("bar gone", [&] { return !s.progressBar->activeSelf(); }, 15.5);
    f.Expect("next button", [&] { return NextShown(); }, 17.55);
    // Runs more than four seconds past the next button, so the loop and puff checks below show
    // that they carry on and are not merely ending.
    f.RunUntil(22);
    f.CheckEvents(2 * kStep, 2 * kStep);
    EXPECT_NEAR(s.progressBarFillerItem->transform()->localPosition().x, 206, kTol);
    // The frying station leaves this flag true at its end; this one must leave it false.
    EXPECT_FALSE(game::Constants::showAdOnLoad);
    // The fry loop and the puffs keep going behind the next button.
    EXPECT_EQ(Loop()->isPlaying(), !muted);
    // A puff may be fading in or out at this moment, so a change of alpha in either direction
    // counts, and the loop stops at the first one.
    const float before = Alpha(s.smoke.get());
    bool puffed = false;
    for (int i = 0; i < 5 * 60 && !puffed; ++i) {
        h.Advance(kStep);
        puffed = std::fabs(Alpha(s.smoke.get()) - before) > 0.05f;
    }
    EXPECT_TRUE(puffed);
}

INSTANTIATE_TEST_SUITE_P(Sound, ChickenCookingRun, support::LoudAndMuted(), support::SoundName);

// The bowl still over the pan reports it again: the juice pours once.
TEST_F(ChickenCookingTest, ASecondTriggerDuringAPourIsIgnored) {
    Open();
    Tap("Power Button");
    PutInPan("Juice");
    h.Advance(1);
    // One second in, the pour is still under way, so the handler is called directly as if the pan
    // had been touched again.
    Station().ItemOnTriggerEnter(Station().pan.get());
    // Seven seconds in all, past the 6.0 at which the sauce is offered. A second pour accepted
    // would show as another "sauce_pour".
    h.Advance(6);
    EXPECT_EQ(Played()["sauce_pour"], 1);
    EXPECT_TRUE(ItemOf("Sauce").canDrag);
    EXPECT_FALSE(ItemOf("Vinegar").canDrag);
}

// A spice let go beside the pan goes back to the board and the hint comes again; the spatula
// over the pan only plays its drop.
TEST_F(ChickenCookingTest, DropsBesideThePanAndTheSpatula) {
    Open();
    PourAll();
    h.Advance(2.5);
    // Read once the board has come to rest; earlier, the place to return to would still be moving.
    const Vec3 home = h.Find("Chilli")->transform()->position();
    Played();
    DropAway("Chilli");
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    EXPECT_EQ(h.Find("Chilli")->transform()->parent(), Station().gingerNgarlic->transform());
    ExpectNear(h.Find("Chilli")->transform()->position(), home);
    // The hint comes back about a second after the drop.
    h.Advance(1.1);
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(Station().chilli->activeSelf());

    AddSpices();
    // The plate is offered 10.75 s after the garlic goes in, so 12 leaves a little room.
    ASSERT_TRUE(h.AdvanceUntil([&] { return Station().chickenPlate->canDrag; }, 12));
    PutInPan("Chicken Plate");
    ASSERT_TRUE(h.AdvanceUntil([&] { return Station().spatula->canDrag; }, 2));
    h.Advance(2);
    Played();
    // The condition never holds, since the pan does not take the spatula; the returned time means
    // nothing here and is ignored.
    CarryOnto("Spatula", "Pan", [] { return false; }, true, 0.3);
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    // Longer than the 1.1 s after which the chilli's hint was back, so a hint on its way would
    // have shown by now.
    h.Advance(1.5);
    EXPECT_FALSE(HintShown());
}

}  // namespace
