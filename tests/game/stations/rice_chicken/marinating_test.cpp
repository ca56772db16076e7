// The marinating station on the simulated clock, loud and muted: flour and water poured and the
// holders changing, the egg cracked and the spoon handed to the batter stirring, which hands back
// for the chicken, and the chicken stirred in the batter to the next button. Its edge cases: a
// second trigger while pouring, a release outside the bowl before and after the first pour, the
// blocker around the egg and the chicken that leave the finger, the bowl's mask, stirring after
// the end, and a scene with too few chicken pictures.
#include "game/stations/rice_chicken/marinating_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/stations/rice_chicken/chicken_marinate_script.h"
#include "game/stations/rice_chicken/marinate_script.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::MarinatingScene;

// From a drop on the bowl: the tilt, the layer growing after 0.9 s for 3.5 s, the tilt back.
constexpr double kTilted = 0.75;
constexpr double kFull = kTilted + 0.9 + 3.5;
constexpr double kBack = kFull + 0.75;
// Then the holders: the old one out after 0.5 s, the next one in 0.5 s after that.
constexpr double kOldOut = kBack + 0.5 + 0.75;
constexpr double kNextIn = kOldOut + 0.5 + 0.75;
// From the egg's drop: four frames at four a second, then the spoon in after 1.15 s.
constexpr double kCracked = 1;
constexpr double kSpoonIn = kCracked + 1.15 + 0.75;
constexpr double kBatterStir = 1 / 0.175;
constexpr double kHandBack = 2.5;

struct MarinatingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Marinating Scene", muted, 1); }

    MarinatingScene& Station() { return *h.Find("SceneManager")->GetComponent<MarinatingScene>(); }
    game::MarinateScript& Batter() { return *h.Find("Mixing Script")->GetComponent<game::MarinateScript>(); }
    game::ChickenMarinateScript& Chicken() {
        return *h.Find("Marinating Area")->GetComponent<game::ChickenMarinateScript>();
    }
    Item& ItemOf(const char* name) { return *h.Find(name)->GetComponent<Item>(); }
    float HolderX(int i) { return Station().ingredients[i]->transform()->localPosition().x; }
    bool Blocked() { return h.Find("Blocker")->activeSelf(); }
    float FillerX(const char* bar) {
        return h.Find(std::string("Canvas/") + bar + "/Bar Window/Filler")->transform()->anchoredPosition().x;
    }

    // Carried onto the bowl until the station takes it, then let go; the time it was taken.
    double Put(const char* item, const std::function<bool()>& taken) {
        const double at = CarryOnto(item, "Bowl", taken, true);
        EXPECT_GE(at, 0) << item << " was not taken by the bowl";
        return at;
    }
    double PutPoured(const char* item) {
        Item* it = &ItemOf(item);
        return Put(item, [it] { return !it->canDrag; });
    }
    void WaitOffered(const char* item, double within) {
        ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(item).canDrag; }, within)) << item << " was never offered";
    }
    // Flour and water in; the egg offered.
    void PourBoth() {
        PutPoured("Flour");
        WaitOffered("Water Jug", kNextIn + 0.5);
        PutPoured("Water Jug");
        WaitOffered("Egg", kNextIn + 0.5);
    }
    double PutEgg() {
        return Put("Egg", [this] { return h.Find("Egg In Bowl")->activeSelf(); });
    }
    // Up to the batter stirring, which has just started.
    void ToTheBatter() {
        PourBoth();
        PutEgg();
        ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Mixing Script")->activeSelf(); }, kSpoonIn + 0.5));
        h.Frame();
    }
    // Holds `item` and moves it about over the bowl for `seconds`, a step every frame, then lets go.
    void StirWith(const char* item, double seconds, const std::function<bool()>& stop = {}) {
        float x = 0, y = 0, bx = 0, by = 0;
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf(item, x, y, why)) << why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf("Bowl", bx, by, why)) << why;
        h.driver().Press(x, y);
        const double end = h.now() + seconds - 1e-9;
        for (int i = 0; h.now() < end && !(stop && stop()); ++i) {
            const float a = i * 0.3f;
            h.driver().Move(bx + 60 * std::cos(a), by + 40 + 20 * std::sin(a));
        }
        h.driver().Release();
        h.Frame();
    }
    // Through the batter to the chicken in the bowl and the marinating started.
    void ToTheChicken() {
        ToTheBatter();
        StirWith("Spoon", kBatterStir + 0.5, [this] { return Batter().done(); });
        ASSERT_TRUE(Batter().done());
        WaitOffered("Chicken", kHandBack + 1.5);
        Put("Chicken", [this] { return h.Find("Chicken In Bowl")->activeSelf(); });
        ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Marinating Area")->activeSelf(); }, 0.6));
        h.Frame();
    }
};

struct MarinatingRun : MarinatingTest, testing::WithParamInterface<bool> {};

// ---- flour and water, the holders changing

TEST_P(MarinatingRun, FlourThenWaterPouredAndTheHoldersChange) {
    const bool muted = GetParam();
    Open(muted);
    MarinatingScene& s = Station();
    // The hand goes from the flour to the bowl; the others wait.
    EXPECT_TRUE(ItemOf("Flour").canDrag);
    EXPECT_FALSE(ItemOf("Water Jug").canDrag);
    h.Advance(0.5);
    ExpectNear(HintPoint("helpStartPos"), s.ingredients[0]->transform()->position() + Vec3{-0.5f, -0.5f, 0});
    const Vec3 bowl = s.bowl->position();
    ExpectNear(HintPoint("helpEndPos"), Vec3{bowl.x - 0.5f, bowl.y, bowl.z});
    GameObject* flour = s.flourInBowl.get();
    GameObject* water = s.waterInBowl.get();
    const float waterOut = HolderX(1);

    const double at = PutPoured("Flour");
    Played();  // the pick-up; the locked bag sends no release
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_TRUE(s.addingIng());
    support::Timeline t(h, at);
    t.Expect("flour tilted", [&] { return std::fabs(h.Find("Flour")->transform()->localEulerAngles().z - 112) < 0.01f; },
             kTilted);
    t.Expect("flour growing", [&] { return flour->transform()->localScale().x > 0.1f + 1e-3f; }, kTilted + 0.9);
    t.Expect("flour full", [&] { return flour->transform()->localScale().x > 1 - 1e-4f; }, kFull);
    t.Expect("flour holder out", [&] { return HolderX(0) >= MarinatingScene::kHolderOutX - 1e-3f; }, kOldOut);
    t.Expect("water holder in", [&] { return std::fabs(HolderX(1)) < 1e-3f; }, kNextIn);
    t.Expect("water offered", [&] { return ItemOf("Water Jug").canDrag; }, kNextIn);
    t.RunUntil(kNextIn + 0.3);
    t.CheckEvents(0.02, 0.05);
    t.CheckSounds({{"flour_pour", kTilted + 0.7}, {"voice over", kBack}, {"slide_out", kBack + 0.9},
                   {"slide_in", kOldOut + 0.7}},
                  muted, 0.05);
    EXPECT_EQ(s.offered(), 1);
    EXPECT_FALSE(s.addingIng());
    EXPECT_FALSE(Blocked());
    // The poured bag stays where it poured and leaves with its holder.
    EXPECT_EQ(h.Find("Flour")->transform()->parent(), s.ingredients[0]->transform()->parent());
    EXPECT_GT(waterOut, 0);

    // The water: the same run with the jug; the bowl clips until the water is in.
    const double wat = PutPoured("Water Jug");
    Played();
    support::Timeline w(h, wat);
    w.Expect("water full", [&] { return water->transform()->localScale().x > 1 - 1e-4f; }, kFull);
    w.Expect("mask gone", [&] { return !s.bowl->gameObject()->GetComponent<engine::Mask>(); }, kBack);
    w.Expect("egg offered", [&] { return ItemOf("Egg").canDrag; }, kNextIn);
    bool maskBeforeFull = true;
    w.RunUntil(kNextIn + 0.3, [&] {
        if (water->transform()->localScale().x < 1 && !s.bowl->gameObject()->GetComponent<engine::Mask>())
            maskBeforeFull = false;
    });
    w.CheckEvents(0.02, 0.05);
    w.CheckSounds({{"water_pour", kTilted + 0.9}, {"voice over", kBack}, {"slide_out", kBack + 0.9},
                   {"slide_in", kOldOut + 0.7}},
                  muted, 0.05);
    EXPECT_TRUE(maskBeforeFull) << "the bowl clips until the water is in";
    EXPECT_EQ(s.offered(), 2);
}

// ---- the egg, the spoon, the batter and the chicken

TEST_P(MarinatingRun, TheEggThenTheBatterThenTheChickenToTheNextButton) {
    const bool muted = GetParam();
    Open(muted);
    PourBoth();
    MarinatingScene& s = Station();

    // The egg leaves the finger as it goes in: no release comes, yet the blocker is off.
    PressOn("Egg");
    EXPECT_TRUE(Blocked());
    h.driver().Release();
    h.Frame();
    EXPECT_FALSE(Blocked());
    Played();
    const double at = PutEgg();
    EXPECT_EQ(Played()["egg_crack"], muted ? 0 : 1);
    EXPECT_FALSE(h.Exists("Egg"));
    EXPECT_FALSE(Blocked()) << "the egg was destroyed in the finger";
    EXPECT_EQ(s.selected(), nullptr);
    support::Timeline t(h, at);
    t.Expect("cracked", [&] { return SpriteOf("Egg In Bowl") == "sprites/fx/egg_crack_4"; }, 0.75);
    t.Expect("batter stirring", [&] { return h.Find("Mixing Script")->activeSelf(); }, kSpoonIn);
    t.Expect("controller off", [&] { return !h.Find("SceneManager")->activeSelf(); }, kSpoonIn);
    t.RunUntil(kSpoonIn + 0.2);
    t.CheckEvents(0.02, 0.05);
    t.CheckSounds({{"slide_in", kCracked + 1.2}}, muted, 0.05);
    EXPECT_EQ(s.offered(), 2) << "the egg does not advance the holders";
    EXPECT_EQ(ItemOf("Spoon").sceneManagerObject(), h.Find("Mixing Script"));

    // The batter fades in over 1 / 0.175 s of stirring; its bar never runs past full.
    h.Frame();
    Played();
    StirWith("Spoon", kBatterStir + 0.5, [this] { return Batter().done(); });
    ASSERT_TRUE(Batter().done());
    EXPECT_GE(h.Find("Batter")->GetComponent<engine::Image>()->color.a, 1.0f);
    EXPECT_LE(FillerX("Batter Bar"), 0.0f);
    EXPECT_NEAR(FillerX("Batter Bar"), 0, 1);
    EXPECT_FALSE(h.Find("Batter Bar")->activeSelf());
    EXPECT_FALSE(h.Find("Spoon")->activeSelf());
    const double done = h.now();

    // Back to the controller after 2.5 s; the chicken plate slides in after 0.15 s.
    support::Timeline b(h, done);
    b.Expect("control back", [&] { return h.Find("SceneManager")->activeSelf(); }, kHandBack);
    b.Expect("plate in", [&] { return std::fabs(HolderX(3)) < 1e-3f; }, kHandBack + 0.15 + 0.75);
    b.Expect("chicken offered", [&] { return ItemOf("Chicken").canDrag; }, kHandBack + 0.15 + 0.75);
    b.RunUntil(kHandBack + 1.1);
    b.CheckEvents(0.05, 0.05);
    EXPECT_EQ(s.offered(), 3);
    EXPECT_EQ(b.sounds().count("slide_in"), muted ? 0u : 1u);

    // The chicken goes in, and the same as the egg: the blocker is off without a release.
    Played();
    const double cat = Put("Chicken", [&] { return h.Find("Chicken In Bowl")->activeSelf(); });
    auto in = Played();
    EXPECT_EQ(in["chicken_batter"], muted ? 0 : 1);
    EXPECT_EQ(in["voice over"], muted ? 0 : 1);
    EXPECT_FALSE(h.Exists("Chicken"));
    EXPECT_FALSE(Blocked()) << "the chicken was destroyed in the finger";
    support::Timeline c(h, cat);
    c.Expect("marinating", [&] { return h.Find("Marinating Area")->activeSelf(); }, 0.5);
    c.Expect("controller off", [&] { return !h.Find("SceneManager")->activeSelf(); }, 0.5);
    c.RunUntil(0.6);
    c.CheckEvents(0.02, 0.05);
    c.CheckSounds({}, muted, 0.05);

    // Four pictures: the last after 0.85 + 2 × 1.5 s of dragging over the bowl.
    Played();
    const double start = h.now();
    StirWith("Marinating Area", 5, [this] { return Chicken().done(); });
    ASSERT_TRUE(Chicken().done());
    // About: the press and the first steps before a drag is a drag take a few frames.
    EXPECT_NEAR(h.now() - start, 0.85 + 2 * 1.5, 0.2);
    EXPECT_EQ(SpriteOf("Chicken In Bowl"), "resources/Mixtures/Chicken Marinade/4");
    EXPECT_FALSE(h.Find("Marinade Bar")->activeSelf());
    EXPECT_TRUE(h.Find("Final Particles")->activeSelf());
    h.Advance(2.6);
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    auto* settings = h.Find("Settings Button")->GetComponent<game::SettingsButton>();
    EXPECT_EQ(settings->storedNextScene(), "Chicken Frying Scene");
    auto played = Played();
    EXPECT_EQ(played["stir_loop"], muted ? 0 : 1);
    EXPECT_EQ(played["voice over"], muted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Sound, MarinatingRun, support::LoudAndMuted(), support::SoundName);

// ---- edge cases of the ingredients

TEST_F(MarinatingTest, ASecondTriggerWhilePouringAddsNothing) {
    Open();
    MarinatingScene& s = Station();
    PutPoured("Flour");
    h.Advance(1);
    // The bag is over the bowl still: a further trigger for it, or for the egg, changes nothing.
    s.ItemOnTriggerEnter(s.bowl->gameObject());
    s.SetSelectedItem(&ItemOf("Egg"));
    s.ItemOnTriggerEnter(s.bowl->gameObject());
    EXPECT_TRUE(h.Exists("Egg"));
    WaitOffered("Water Jug", kNextIn);
    EXPECT_EQ(s.offered(), 1);
    EXPECT_NEAR(h.Find("Flour")->transform()->localEulerAngles().z, 0, 0.01f);
}

TEST_F(MarinatingTest, ALetGoOutsideTheBowlRepeatsTheHintOnlyBeforeTheFirstPour) {
    Open();
    // Before: the flour goes back, the blocker with it, and the hint comes again after 1 s.
    HoldAway("Flour");
    EXPECT_TRUE(Blocked());
    h.driver().Release();
    h.Frame();
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Played()["drop"], 1);
    EXPECT_NEAR(h.Find("Flour")->transform()->localPosition().x, 0, kTol);
    EXPECT_TRUE(Hint().isShowingHelp);
    EXPECT_TRUE(Hint().IsInvoking("ShowHelp"));

    // After: the same let-go only sounds.
    PutPoured("Flour");
    WaitOffered("Water Jug", kNextIn + 0.5);
    h.Advance(1);
    DropAway("Water Jug");
    h.Frame();
    EXPECT_EQ(Played()["drop"], 1);
    EXPECT_FALSE(Hint().IsInvoking("ShowHelp"));
    h.Advance(1.2);
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(Blocked());
}

TEST_F(MarinatingTest, OnlyTheFourIngredientsAreTaken) {
    Open();
    MarinatingScene& s = Station();
    s.SetSelectedItem(&ItemOf("Spoon"));
    s.ItemOnTriggerEnter(s.bowl->gameObject());
    EXPECT_FALSE(s.addingIng());
    EXPECT_TRUE(s.helpOnRelease());
    EXPECT_TRUE(ItemOf("Spoon").canDrag) << "not locked by a drop it did not take";
}

// ---- stirring once it is done

TEST_F(MarinatingTest, TheBatterOnceDoneIgnoresTheSpoon) {
    Open();
    ToTheBatter();
    StirWith("Spoon", kBatterStir + 0.5, [this] { return Batter().done(); });
    ASSERT_TRUE(Batter().done());
    const float filler = FillerX("Batter Bar");
    for (int i = 0; i < 30; ++i) {
        Batter().IsMixing();
        Batter().ItemOnTriggerEnter(h.Find("Bowl"));
        h.Frame();
    }
    EXPECT_EQ(FillerX("Batter Bar"), filler);
    EXPECT_FALSE(h.Find("Batter Bar")->activeSelf());
    EXPECT_EQ(Batter().loop()->isPlaying(), false);
    h.Advance(kHandBack);
    EXPECT_EQ(Station().offered(), 3) << "handed back once";
}

TEST_F(MarinatingTest, TheChickenCountsOnlyDragsAndOnceDoneIgnoresTheFinger) {
    Open();
    ToTheChicken();
    auto& chicken = Chicken();
    // A press and a release without a drag: the bar shows and the loop runs, nothing else.
    Played();
    PressOn("Marinating Area");
    EXPECT_TRUE(h.Find("Marinade Bar")->activeSelf());
    ASSERT_NE(chicken.loop(), nullptr);
    EXPECT_TRUE(chicken.loop()->isPlaying());
    h.Advance(2);
    h.driver().Release();
    h.Frame();
    EXPECT_FALSE(chicken.loop()->isPlaying());
    EXPECT_EQ(chicken.picture(), 1);
    EXPECT_NEAR(FillerX("Marinade Bar"), -game::MixingScene::kBarLength, kTol);

    StirWith("Marinating Area", 5, [&] { return chicken.done(); });
    ASSERT_TRUE(chicken.done());
    const float filler = FillerX("Marinade Bar");
    EXPECT_LT(filler, 0.0f);
    Played();
    // Stirring on: no bar again, no further progress, no second finish.
    StirWith("Marinating Area", 3.2);
    EXPECT_FALSE(h.Find("Marinade Bar")->activeSelf()) << "the bar does not come back";
    EXPECT_EQ(FillerX("Marinade Bar"), filler);
    EXPECT_EQ(chicken.picture(), 4);
    auto played = Played();
    EXPECT_EQ(played["voice over"], 0);
    EXPECT_EQ(played["stir_loop"], 0);
    EXPECT_EQ(played["applause"], 1) << "one next button";
}

// ---- the scene's chicken pictures

struct Frames {
    const char* value;
    double finishAfter;  // seconds of stirring; below 0: the scene does not load
};

class MarinatingFrames : public testing::TestWithParam<Frames> {};

TEST_P(MarinatingFrames, TwoPicturesOrMoreElseTheSceneDoesNotLoad) {
    const Frames& f = GetParam();
    const std::string dir = testing::TempDir() + "platterly-marinating-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(support::WriteSceneVariant("Marinating Scene", "mixtureFrames", f.value, dir, "Marinating Frames"));
    engine::DriveOptions options;
    options.sceneDirs = {dir};
    support::Harness h(options);
    if (f.finishAfter < 0) {
        ASSERT_TRUE(h.LoadScene("MainMenuScene"));
        engine::Log::ExpectError("Marinating Frames.json");
        const size_t before = engine::Log::Errors().size();
        std::string why;
        EXPECT_FALSE(h.driver().LoadScene("Marinating Frames", why));
        ASSERT_EQ(engine::Log::Errors().size(), before + 1);
        const std::string& line = engine::Log::Errors().back();
        EXPECT_NE(line.find("Canvas/Marinating Area: ChickenMarinateScript.mixtureFrames: is " + std::string(f.value) +
                            "; it must be at least 2"),
                  std::string::npos)
            << line;
        return;
    }
    ASSERT_TRUE(h.LoadScene("Marinating Frames"));
    GameObject* area = h.Find("Marinating Area");
    area->SetActive(true);
    h.Frame();
    auto* chicken = area->GetComponent<game::ChickenMarinateScript>();
    chicken->StartMarinating();
    double stirred = 0;
    while (!chicken->done() && stirred < 10) {
        chicken->Marinate();
        h.Frame();
        stirred += engine::Driver::kStep;
    }
    ASSERT_TRUE(chicken->done());
    EXPECT_NEAR(stirred, f.finishAfter, 3 * engine::Driver::kStep);
    EXPECT_FALSE(h.Find("Marinade Bar")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Scene, MarinatingFrames,
                         testing::Values(Frames{"2", 0.85}, Frames{"3", 0.85 + 1.5}, Frames{"1", -1}, Frames{"0", -1}),
                         [](const testing::TestParamInfo<Frames>& i) { return std::string("Frames") + i.param.value; });

}  // namespace
