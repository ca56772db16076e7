// The noodles frying station on the simulated clock: the oil's pour and the noodles into the
// pan, loud and muted; the seasonings turning the noodles golden and the toppings panel after
// them; toppings switched on and off; drops beside the pan; the noodles kept for the eating.
#include "game/stations/noodles_soup/noodles_frying_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::NoodlesFryingScene;

constexpr const char* kBottle = "Canvas/Oil";  // the pan's oil layer is called "Oil" too

struct NoodlesFryingTest : support::StationTest {
    void Open(bool muted = false) {
        StationTest::Open("Noodles Frying Scene", muted, 0.6);
        bottle = h.Find(kBottle);
    }

    NoodlesFryingScene& Station() { return *h.Find("SceneManager")->GetComponent<NoodlesFryingScene>(); }
    // Kept: its path changes while it pours over the pan.
    GameObject* Bottle() { return bottle.get(); }
    Item& ItemOf(const std::string& name) {
        return *(name == kBottle ? Bottle() : h.Find(name))->GetComponent<Item>();
    }
    float Tilt(GameObject* go) { return std::remainder(go->transform()->localEulerAngles().z, 360.0f); }
    float OilScale() { return h.Find("Canvas/Pan/Oil")->transform()->localScale().x; }
    float Alpha(const char* name) { return h.Find(name)->GetComponent<engine::Image>()->color.a; }
    float ToppingsX() { return Station().toppings->transform()->localPosition().x; }
    GameObject* Topping(int i) { return Station().toppingsInPan->GetChild(i)->gameObject(); }
    bool Marked(const std::string& button) {
        return Station().toppings->transform()->Find(button + "/On")->gameObject()->activeSelf();
    }
    bool NextShown() { return h.Find("Next Button")->activeSelf(); }
    bool Adding() { return Station().addingIng(); }

    engine::Ref<GameObject> bottle;

    // Held onto the pan until the station takes it, then let go; the time it took it.
    double PutInPan(const std::string& item) {
        const double at = CarryOnto(item, "Pan", [&] { return Adding(); }, true);
        EXPECT_GE(at, 0) << item << " was never taken";
        return at;
    }
    // From the opening to the toppings panel in place.
    void CookUpToTheToppings(bool muted = false) {
        Open(muted);
        Tap("Power Button");
        PutInPan(kBottle);
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Noodles Plate").canDrag; }, 7));
        PutInPan("Noodles Plate");
        for (const char* spice : {"Salt", "Pepper", "Soya Sauce"}) {
            ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(spice).canDrag && !Adding(); }, 8)) << spice;
            PutInPan(spice);
        }
        ASSERT_TRUE(h.AdvanceUntil([&] { return std::fabs(ToppingsX() - NoodlesFryingScene::kToppingsX) < kTol; }, 12));
        Played();
    }
};

struct NoodlesFryingRun : NoodlesFryingTest, testing::WithParamInterface<bool> {};

// The stove on, the oil poured and the bottle gone, the noodles into the pan and the shelf in.
TEST_P(NoodlesFryingRun, TheOilThenTheNoodlesGoIntoThePan) {
    const bool muted = GetParam();
    Open(muted);
    NoodlesFryingScene& s = Station();
    EXPECT_FALSE(ItemOf(kBottle).canDrag);
    EXPECT_FALSE(ItemOf("Noodles Plate").canDrag);
    ASSERT_LT(OilScale(), 0.5f);

    const Vec3 bottleAt = Bottle()->transform()->position();
    Tap("Power Button");
    EXPECT_TRUE(ItemOf(kBottle).canDrag);
    ExpectNear(HintPoint("helpStartPos"), bottleAt + Vec3{-0.6f, -0.85f, 0});
    ExpectNear(HintPoint("helpEndPos"), s.pan->position() + Vec3{-1, -0.25f, 0});
    h.Advance(2);
    Played();

    const double poured = CarryOnto(kBottle, "Pan", [&] { return Adding(); });
    ASSERT_GE(poured, 0);
    // Over the pan, frozen, and the hint will still come back on a later drop.
    EXPECT_EQ(Bottle()->transform()->parent(), s.pan.get());
    EXPECT_FALSE(ItemOf(kBottle).canDrag);
    EXPECT_TRUE(s.helpOnRelease());
    EXPECT_TRUE(h.Find("Blocker")->activeSelf());
    h.driver().Release();
    EXPECT_EQ(Played()["pick"], muted ? 0 : 1);

    float tiltWhenPouring = 0;
    support::Timeline t(h, poured);
    t.Expect("tipped, oil flowing",
             [&] {
                 tiltWhenPouring = Tilt(Bottle());
                 return Bottle()->GetComponentInChildren<engine::ParticleSystem>()->isPlaying();
             },
             0.5);
    const float empty = OilScale();
    t.Expect("oil rising", [&] { return OilScale() > empty + 1e-4f; }, 1.4);
    t.Expect("pan oiled", [&] { return std::fabs(OilScale() - 1) < 1e-3f; }, 4.9);
    t.Expect("bottle upright", [&] { return std::fabs(Tilt(Bottle())) < kTol; }, 5.5);
    t.Expect("bottle sliding away",
             [&] { return std::fabs(Bottle()->transform()->localPosition().x - game::StationScene::OilPourValues{}.at.x) > 1e-3f; },
             5.6);
    t.Expect("bottle gone", [&] { return !Bottle()->activeSelf(); }, 6.5);
    t.Expect("plate offered", [&] { return ItemOf("Noodles Plate").canDrag; }, 6.5);
    t.RunUntil(6.8);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({{"oil_pour", 1.4}, {"voice over", 5.6}, {"slide_out", 5.94}}, muted, 2 * kStep);
    EXPECT_NEAR(tiltWhenPouring, game::StationScene::OilPourValues{}.tilt, kTol);
    // Put away where it started; the guard and the blocker are free again.
    EXPECT_EQ(Bottle()->transform()->parent()->gameObject()->name(), "Canvas");
    EXPECT_FALSE(Adding());
    EXPECT_FALSE(h.Find("Blocker")->activeSelf());
    GameObject* plate = h.Find("Noodles Plate");
    ExpectNear(HintPoint("helpStartPos"), plate->transform()->position() + NoodlesFryingScene::kPlateHintFrom);

    Played();
    const double in = PutInPan("Noodles Plate");
    std::map<std::string, int> dropped = {{"pick", 1}, {"sizzle", 1}, {"voice over", 1}};
    if (muted) dropped.clear();
    EXPECT_EQ(Played(), dropped);
    const float waiting = s.spices->transform()->localPosition().x;
    support::Timeline n(h, in);
    n.Expect("plate gone, noodles in the pan",
             [&] { return !h.Exists("Noodles Plate") && s.noodlesInPan->activeSelf(); }, 0);
    n.Expect("shelf sliding in", [&] { return std::fabs(s.spices->transform()->localPosition().x - waiting) > 1e-3f; }, 1);
    n.Expect("salt offered", [&] { return ItemOf("Salt").canDrag && !Adding(); }, 1.75);
    n.RunUntil(2);
    n.CheckEvents(2 * kStep, 2 * kStep);
    n.CheckSounds({{"slide_in", 1.45}}, muted, 2 * kStep);
    EXPECT_FALSE(h.Find("Blocker")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Sound, NoodlesFryingRun, support::LoudAndMuted(), support::SoundName);

// The sauce turns the noodles golden over five seconds; the shelf then leaves and the toppings
// panel comes in two seconds later without a hint; no way on until a topping is chosen.
TEST_F(NoodlesFryingTest, TheSeasoningsTurnTheNoodlesGoldenAndBringTheToppings) {
    Open();
    Tap("Power Button");
    PutInPan(kBottle);
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Noodles Plate").canDrag; }, 7));
    PutInPan("Noodles Plate");
    for (const char* spice : {"Salt", "Pepper"}) {
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(spice).canDrag && !Adding(); }, 8)) << spice;
        PutInPan(spice);
    }
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Soya Sauce").canDrag && !Adding(); }, 8));
    EXPECT_EQ(Alpha("Fried"), 0) << "shaking alone leaves no layer";
    const double poured = PutInPan("Soya Sauce");
    Played();
    NoodlesFryingScene& s = Station();
    support::Timeline t(h, poured);
    // Tilt 0.65 s, then the sauce grows from 0.3 s after for 4.25 s.
    t.Expect("sauce spreading", [&] { return s.soyaSauce->transform()->localScale().x > 0.21f; }, 0.95);
    t.Expect("sauce in, frying", [&] { return Alpha("Fried") > 0; }, 5.2);
    const float waiting = ToppingsX();
    t.Expect("shelf leaving", [&] { return std::fabs(s.spices->transform()->localPosition().x) > 1e-3f; }, 5.2);
    t.Expect("toppings coming", [&] { return std::fabs(ToppingsX() - waiting) > 1e-3f; }, 6.95);
    t.Expect("toppings in", [&] { return std::fabs(ToppingsX() - NoodlesFryingScene::kToppingsX) < kTol; }, 8.95);
    t.Expect("golden", [&] { return std::fabs(Alpha("Fried") - 1) < 1e-3f; }, 10.2);
    t.RunUntil(10.5);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({{"sauce_pour", 0.85}, {"voice over", 5.2}, {"slide_out", 5.65}, {"slide_in", 6.95}}, false,
                  2 * kStep);
    EXPECT_EQ(s.count(), 3);
    ExpectNear(s.soyaSauce->transform()->localScale(), {1.5f, 1.5f, 0});
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(NextShown());
}

// Each button switches its own topping and lights while it is on; twice leaves it off, with the
// undo sound; the next button comes with the first click, not animated, and stays.
TEST_F(NoodlesFryingTest, ToppingsSwitchOnAndOff) {
    CookUpToTheToppings();
    NoodlesFryingScene& s = Station();
    ASSERT_EQ(s.toppingsInPan->childCount(), 4);
    const char* buttons[] = {"Egg Button", "Spring Onion Button", "Carrot Button", "Cabbage Button"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Topping(i)->activeSelf()) << i;
        EXPECT_FALSE(Marked(buttons[i])) << buttons[i];
    }

    struct Click {
        const char* button;
        int topping;
        bool on;
        const char* sound;
    };
    const Click clicks[] = {
        {"Carrot Button", 2, true, "topping_on"},
        {"Carrot Button", 2, false, "topping_off"},
        {"Egg Button", 0, true, "topping_on"},
        {"Cabbage Button", 3, true, "topping_on"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(Topping(c.topping)->activeSelf(), c.on);
        // Every button shows its own topping's state, not only the one tapped.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Marked(buttons[i]), Topping(i)->activeSelf()) << buttons[i];
        EXPECT_EQ(Played(), (std::map<std::string, int>{{c.sound, 1}})) << "no cheer: the next button comes quietly";
        EXPECT_TRUE(NextShown());
        EXPECT_EQ(s.settingsButton->storedNextScene(), "Noodles Eating Scene");
    }
    EXPECT_FALSE(Topping(1)->activeSelf());

    engine::Log::ExpectError("topping 7 is not a child");
    s.ToppingClicked(7);
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

// A panel with fewer marks than toppings says so when the scene opens; the unmarked topping
// still switches.
TEST(NoodlesFryingScene, MissingToppingMarksAreNamed) {
    const support::SceneVariantFolder variant("Noodles Frying Scene", "toppingMarks",
                                              R"(["@Canvas/Toppings Place/Toppings/Egg Button/On"])",
                                              "Frying With One Mark");
    ASSERT_TRUE(variant.written);
    support::Harness h(variant.Options());
    engine::Log::ExpectError("1 topping marks for 4 toppings");
    ASSERT_TRUE(h.LoadScene("Frying With One Mark"));
    h.Advance(0.6);
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    auto& s = *h.Find("SceneManager")->GetComponent<NoodlesFryingScene>();
    s.ToppingClicked(2);
    EXPECT_TRUE(s.toppingsInPan->GetChild(2)->gameObject()->activeSelf());
}

// The bottle and the plate dropped beside the pan go back and bring the hint again a second
// later; once the first seasoning is in, a drop brings no hint.
TEST_F(NoodlesFryingTest, DropsBesideThePan) {
    Open();
    Tap("Power Button");
    h.Advance(2);
    auto hintAfterDrop = [&](const std::string& item) {
        DropAway(item, 640, 650);
        h.Frame();
        EXPECT_FALSE(h.Find("Blocker")->activeSelf());
        EXPECT_FALSE(Adding());
        h.Advance(0.9);
        const bool early = HintShown();
        h.Advance(0.3);
        return !early && HintShown();
    };
    EXPECT_TRUE(hintAfterDrop(kBottle));
    PutInPan(kBottle);
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Noodles Plate").canDrag; }, 7));
    EXPECT_TRUE(hintAfterDrop("Noodles Plate"));
    PutInPan("Noodles Plate");
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Salt").canDrag && !Adding(); }, 3));
    PutInPan("Salt");
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Pepper").canDrag && !Adding(); }, 4));
    EXPECT_FALSE(Station().helpOnRelease());
    DropAway("Pepper", 640, 650);
    h.Advance(1.5);
    EXPECT_FALSE(Hint().isShowingHelp);
}

// Next: the decorated noodles leave the scene as "Final Noodles", kept across the load and out
// of sight; noodles kept by an earlier visit that never reached the eating are not kept twice.
TEST_F(NoodlesFryingTest, TheNoodlesAreKeptForTheEating) {
    CookUpToTheToppings();
    GameObject* stale = GameObject::Create(NoodlesFryingScene::kFinalNoodles);
    engine::DontDestroyOnLoad(stale);
    engine::Ref<GameObject> earlier = stale;
    Tap("Egg Button");
    engine::Ref<GameObject> noodles = Station().noodlesInPan.get();
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(h.AdvanceUntil([] { return engine::SceneManager::activeSceneName() == "Noodles Eating Scene"; }, 4));
    ASSERT_TRUE(noodles);
    EXPECT_FALSE(earlier);
    EXPECT_EQ(noodles->name(), "Final Noodles");
    EXPECT_EQ(noodles->transform()->parent(), nullptr);
    EXPECT_EQ(noodles->scene(), engine::World::survivors());
    EXPECT_FALSE(noodles->activeSelf());
    EXPECT_TRUE(noodles->transform()->Find("Toppings In Pan/Egg")->gameObject()->activeSelf());
    EXPECT_EQ(noodles->GetComponent<engine::Image>()->color.a, 1);
    EXPECT_NEAR(noodles->transform()->Find("Fried")->gameObject()->GetComponent<engine::Image>()->color.a, 1, kTol);
}

}  // namespace
