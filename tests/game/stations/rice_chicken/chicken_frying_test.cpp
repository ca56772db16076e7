// The chicken frying station on the simulated clock, loud and muted: the oil's pour with its
// swirl, the chicken into the pan and the spatula beside it, the frying bar and the next button
// with the fry loop still going; a second trigger during the pour, drops beside the pan, and the
// spatula over the pan.
#include "game/stations/rice_chicken/chicken_frying_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::ChickenFryingScene;
using game::Item;

constexpr const char* kBottle = "Canvas/Oil";  // the pan's oil layer is called "Oil" too

struct ChickenFryingTest : support::StationTest {
    void Open(bool muted = false) {
        StationTest::Open("Chicken Frying Scene", muted, 0.6);
        bottle = h.Find(kBottle);
    }
    ChickenFryingScene& Station() { return *h.Find("SceneManager")->GetComponent<ChickenFryingScene>(); }
    Item& ItemOf(const std::string& name) {
        return *(name == kBottle ? bottle.get() : h.Find(name))->GetComponent<Item>();
    }
    float Tilt(GameObject* go) { return std::remainder(go->transform()->localEulerAngles().z, 360.0f); }
    float ScaleOf(const char* path) { return h.Find(path)->transform()->localScale().x; }
    float Golden(int piece) {
        GameObject* pieces = Station().chickenInPan.get();
        return pieces->transform()->GetChild(piece)->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color.a;
    }
    // The Sfx's own source is where the stove's and the fry's loops play.
    engine::AudioSource* Loop() { return Station().sfx->source(); }
    bool NextShown() { return h.Find("Next Button")->activeSelf(); }
    double PutInPan(const std::string& item) {
        const double at = CarryOnto(item, "Pan", [&] { return Station().addingIng(); }, true);
        EXPECT_GE(at, 0) << item << " was never taken";
        return at;
    }
    void OilThePan() {
        Open();
        Tap("Power Button");
        PutInPan(kBottle);
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf("Chicken Plate").canDrag; }, 7));
        Played();
    }

    engine::Ref<GameObject> bottle;
};

struct ChickenFryingRun : ChickenFryingTest, testing::WithParamInterface<bool> {};

TEST_P(ChickenFryingRun, OilThenChickenFryGoldenAndTheNextButtonComes) {
    const bool muted = GetParam();
    Open(muted);
    ChickenFryingScene& s = Station();
    EXPECT_FALSE(ItemOf(kBottle).canDrag);
    EXPECT_FALSE(ItemOf("Chicken Plate").canDrag);

    const Vec3 bottleAt = bottle->transform()->position();
    Tap("Power Button");
    EXPECT_TRUE(ItemOf(kBottle).canDrag);
    ExpectNear(HintPoint("helpStartPos"), bottleAt + Vec3{-0.6f, -0.85f, 0});
    h.Advance(2);
    EXPECT_EQ(Loop()->isPlaying(), !muted);
    Played();

    const double poured = CarryOnto(kBottle, "Pan", [&] { return s.addingIng(); });
    ASSERT_GE(poured, 0);
    EXPECT_EQ(bottle->transform()->parent(), s.pan->transform());
    h.driver().Release();
    Played();

    support::Timeline t(h, poured);
    t.Expect("tipped", [&] { return std::fabs(Tilt(bottle.get()) + 120) < kTol; }, 0.5);
    t.Expect("swirl growing", [&] { return ScaleOf("Canvas/Pan/Oil Swirl") > 0.11f; }, 1.0);
    t.Expect("oil rising", [&] { return ScaleOf("Canvas/Pan/Oil") > 0.1001f; }, 0.9);
    t.Expect("pan oiled", [&] { return std::fabs(ScaleOf("Canvas/Pan/Oil") - 1) < 1e-3f; }, 4.4);
    t.Expect("swirl gone", [&] { return !s.oilSwirlInPan->activeSelf(); }, 4.5);
    t.Expect("upright", [&] { return std::fabs(Tilt(bottle.get())) < kTol; }, 5.0);
    t.Expect("bottle gone", [&] { return !bottle->activeSelf(); }, 6.0);
    t.Expect("chicken offered", [&] { return ItemOf("Chicken Plate").canDrag; }, 6.0);
    t.RunUntil(6.3);
    t.CheckEvents(2 * kStep, 2 * kStep);
    t.CheckSounds({{"oil_pour", 1.4}, {"voice over", 5.1}, {"slide_out", 5.44}}, muted, 2 * kStep);
    EXPECT_FALSE(s.addingIng());
    ExpectNear(HintPoint("helpStartPos"),
               h.Find("Chicken Plate")->transform()->position() + ChickenFryingScene::kChickenHintFrom);

    const double in = PutInPan("Chicken Plate");
    std::map<std::string, int> dropped = {{"pick", 1}, {"chicken_in", 1}, {"voice over", 1}, {"frying_loop", 1}};
    if (muted) dropped.clear();
    EXPECT_EQ(Played(), dropped);
    h.Advance(kStep);
    EXPECT_EQ(GameObject::Find("Chicken Plate"), nullptr);
    EXPECT_TRUE(s.chickenInPan->activeInHierarchy());
    EXPECT_TRUE(s.smoke->activeSelf());
    EXPECT_FALSE(s.helpOnRelease());
    support::Timeline f(h, in);
    f.Expect("spatula in", [&] { return s.spatula->canDrag; }, 0.75);
    f.Expect("golden", [&] { return Golden(0) > 0.999f && Golden(4) > 0.999f; }, 15);
    f.Expect("bar full", [&] { return std::fabs(s.progressBarFiller->transform()->localPosition().x) < kTol; }, 15);
    f.Expect("bar gone", [&] { return !s.progressBar->activeSelf(); }, 15.5);
    f.Expect("next button", [&] { return NextShown(); }, 17.55);
    f.RunUntil(18);
    f.CheckEvents(2 * kStep, 2 * kStep);
    f.CheckSounds({{"slide_in", 0.7}}, muted, 2 * kStep, true);
    EXPECT_NEAR(s.progressBarFillerItem->transform()->localPosition().x, 206, kTol);
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    // The stove's loop gave way to the fry's, which goes on behind the next button.
    EXPECT_EQ(Loop()->clip.name(), muted ? "" : "frying_loop");
    EXPECT_EQ(Loop()->isPlaying(), !muted);
    EXPECT_TRUE(s.smoke->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Sound, ChickenFryingRun, support::LoudAndMuted(), support::SoundName);

// The bottle still over the pan reports it again: the pour runs once.
TEST_F(ChickenFryingTest, ASecondTriggerDuringThePourIsIgnored) {
    Open();
    Tap("Power Button");
    PutInPan(kBottle);
    h.Advance(1);
    Station().ItemOnTriggerEnter(Station().pan.get());
    h.Advance(6);
    EXPECT_EQ(Played()["oil_pour"], 1);
    EXPECT_FALSE(bottle->activeSelf());
    EXPECT_TRUE(ItemOf("Chicken Plate").canDrag);
}

// Let go beside the pan: home again, the drop heard and the same hint back a second later;
// once the chicken fries, the spatula's drops bring no hint and change nothing.
TEST_F(ChickenFryingTest, DropsBesideThePanAndTheSpatula) {
    OilThePan();
    const Vec3 home = h.Find("Chicken Plate")->transform()->position();
    DropAway("Chicken Plate");
    EXPECT_EQ(Played()["drop"], 1);
    ExpectNear(h.Find("Chicken Plate")->transform()->position(), home);
    EXPECT_FALSE(Station().addingIng());
    h.Advance(1.1);
    EXPECT_TRUE(HintShown());
    ExpectNear(HintPoint("helpStartPos"), home + ChickenFryingScene::kChickenHintFrom);

    const double in = PutInPan("Chicken Plate");
    ASSERT_TRUE(h.AdvanceUntil([&] { return Station().spatula->canDrag; }, 2));
    h.Advance(2);
    Played();
    CarryOnto("Spatula", "Pan", [] { return false; }, true, 0.3);
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(1.5);
    EXPECT_FALSE(HintShown());
    // The bar runs on time alone.
    AdvanceTo(in + 15.5 + kStep);
    EXPECT_FALSE(Station().progressBar->activeSelf());
}

}  // namespace
