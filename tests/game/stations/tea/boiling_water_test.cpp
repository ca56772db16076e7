// The boiling water station on the simulated clock: the pour from the jug and the boil after
// it, loud and muted; a drop beside the pan; overlaps that must not pour; the power button
// while the water boils; pausing mid-pour; a scene missing what the pour needs.
#include "game/stations/tea/boiling_water_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/drive/driver.h"
#include "engine/fx/particle_system.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::BoilingWaterScene;
using game::Item;

constexpr double kStep = engine::Driver::kStep;
constexpr float kTol = 0.01f;

struct BoilingWaterTest : testing::Test {
    // Loads the station and lets the opening fade end, so taps reach the stove.
    void Open(bool muted = false) {
        game::StoredKeys::sfx.Write(muted ? 1 : 0);
        ASSERT_TRUE(h.LoadScene("Boiling Water Scene"));
        h.Advance(0.6);
        h.SoundsPlayed();
        waterStart = WaterY();
    }

    BoilingWaterScene& Station() { return *h.Find("SceneManager")->GetComponent<BoilingWaterScene>(); }
    GameObject* Jug() { return h.Find("Water Jug"); }
    Item& JugItem() { return *Jug()->GetComponent<Item>(); }
    engine::ParticleSystem& Stream() { return *Jug()->GetComponentInChildren<engine::ParticleSystem>(); }
    game::Help& Help() { return *h.Find("Help")->GetComponent<game::Help>(); }
    bool HandShown() { return Help().transform()->GetChild(0)->gameObject()->activeSelf(); }
    engine::Button& PowerButton() { return *h.Find("Power Button")->GetComponent<engine::Button>(); }
    std::string PowerSprite() { return h.Find("Power Button")->GetComponent<engine::Image>()->sprite.path(); }
    float WaterY() { return h.Find("Water")->transform()->localPosition().y; }
    float Tilt() { return std::remainder(Jug()->transform()->localEulerAngles().z, 360.0f); }
    std::string JugParent() { return Jug()->transform()->parent()->gameObject()->name(); }

    void Tap(const std::string& name) {
        std::string why;
        ASSERT_TRUE(h.driver().Tap(name, why)) << why;
    }
    void PressOn(const std::string& name) {
        float x = 0, y = 0;
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf(name, x, y, why)) << why;
        h.driver().Press(x, y);
    }
    // Carries the jug towards the pan's centre a frame at a time, still held, until the pour
    // starts; returns the time it did, or a negative one.
    double CarryJugOntoPan() {
        float fx = 0, fy = 0, tx = 0, ty = 0;
        std::string why;
        EXPECT_TRUE(engine::Driver::ScreenPointOf("Water Jug", fx, fy, why)) << why;
        EXPECT_TRUE(engine::Driver::ScreenPointOf("Sauce Pan", tx, ty, why)) << why;
        h.driver().Press(fx, fy);
        constexpr int kSteps = 20;
        for (int i = 1; i <= kSteps && !Station().addingIng(); ++i)
            h.driver().Move(fx + (tx - fx) * i / kSteps, fy + (ty - fy) * i / kSteps);
        return Station().addingIng() ? h.now() : -1;
    }
    // Clips started since the last look, by asset name; voice-overs counted together.
    std::map<std::string, int> Played() {
        std::map<std::string, int> n;
        for (const std::string& path : h.SoundsPlayed()) {
            const bool voice = path.find("Voice overs/") != std::string::npos;
            ++n[voice ? "voice over" : engine::AssetHandle(path).name()];
        }
        return n;
    }
    Vec3 PrivateVec(const game::Help& help, const char* field) {
        const auto* f = game::Help::StaticType().FindField(field);
        EXPECT_NE(f, nullptr) << field;
        return f ? *static_cast<const Vec3*>(f->address(const_cast<game::Help*>(&help))) : Vec3{};
    }
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, kTol);
        EXPECT_NEAR(a.y, b.y, kTol);
        EXPECT_NEAR(a.z, b.z, kTol);
    }

    support::Harness h;
    float waterStart = 0;
};

// ---- the whole station, loud and muted

struct BoilingWaterTimeline : BoilingWaterTest, testing::WithParamInterface<bool> {};

TEST_P(BoilingWaterTimeline, FromThePowerButtonThroughThePourAndTheBoilToTheNextButton) {
    const bool muted = GetParam();
    Open(muted);
    BoilingWaterScene& s = Station();

    // Waiting for power: the hand at the button, the jug still on the counter.
    ExpectNear(Help().transform()->position(),
               h.Find("Power Button")->transform()->position() + BoilingWaterScene::kPowerHandOffset);
    EXPECT_TRUE(Help().isShowingHelp);
    EXPECT_FALSE(JugItem().canDrag);
    ASSERT_LT(waterStart, BoilingWaterScene::kFullLevel - 20);

    // The hint goes from the jug to the pan.
    const Vec3 jugAt = Jug()->transform()->position();
    const Vec3 panAt = h.Find("Sauce Pan")->transform()->position();
    Tap("Power Button");
    EXPECT_TRUE(JugItem().canDrag);
    ExpectNear(PrivateVec(Help(), "helpStartPos"), jugAt + Vec3{-0.6f, -0.85f, 0});
    ExpectNear(PrivateVec(Help(), "helpEndPos"), panAt + Vec3{-1, -0.25f, 0});
    h.Advance(2);
    h.SoundsPlayed();

    const double t0 = CarryJugOntoPan();
    ASSERT_GE(t0, 0) << "the jug never poured";
    // Locked over the pan at once, the hint gone for good.
    EXPECT_EQ(JugParent(), "Sauce Pan");
    ExpectNear(Jug()->transform()->localPosition(), BoilingWaterScene::kPourPosition);
    EXPECT_FALSE(JugItem().canDrag);
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_FALSE(Help().isShowingHelp);
    h.driver().Release();

    struct Event {
        const char* what;
        std::function<bool()> happened;
        double at;
        double seen = -1;
    };
    float tiltWhenStreaming = 0;
    std::vector<Event> events = {
        {"tipped, stream on",
         [&] {
             tiltWhenStreaming = Tilt();
             return Stream().isPlaying();
         },
         0.75},
        {"water rising", [&] { return WaterY() > waterStart + kTol; }, 1.65},
        {"pan full", [&] { return std::fabs(WaterY() - BoilingWaterScene::kFullLevel) < 1e-3f; }, 5.15},
        {"jug home", [&] { return JugParent() == "Canvas"; }, 5.9},
        {"boiling", [&] { return h.Find("Progress Bar")->activeSelf(); }, 6.9},
        {"bar full", [&] { return std::fabs(h.Find("Filler")->transform()->localPosition().x) < 1e-3f; },
         14.9},
        {"power button armed", [&] { return PowerButton().enabled(); }, 15.9},
    };
    std::map<std::string, std::vector<double>> sounds;
    while (h.now() - t0 < 16.3) {
        h.Frame();
        for (Event& e : events)
            if (e.seen < 0 && e.happened()) e.seen = h.now() - t0;
        for (const auto& [clip, n] : Played())
            for (int i = 0; i < n; ++i) sounds[clip].push_back(h.now() - t0);
    }
    for (const Event& e : events) {
        SCOPED_TRACE(e.what);
        ASSERT_GE(e.seen, 0) << "never happened";
        EXPECT_NEAR(e.seen, e.at, 2 * kStep);
    }
    EXPECT_NEAR(tiltWhenStreaming, BoilingWaterScene::kPourTilt, kTol);

    // Home as it started: upright, on the counter, and no longer to be picked up.
    EXPECT_NEAR(Tilt(), 0, kTol);
    EXPECT_FALSE(JugItem().canDrag);
    EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
    EXPECT_TRUE(Help().isShowingHelp);

    if (muted) {
        EXPECT_TRUE(sounds.empty());
        ASSERT_NE(s.heatingSource(), nullptr);
        EXPECT_FALSE(s.heatingSource()->isPlaying());
    } else {
        const std::map<std::string, double> expected = {
            {"water_pour", 1.65}, {"voice over", 5.15}, {"boiling_loop", 6.9}};
        for (const auto& [clip, at] : expected) {
            SCOPED_TRACE(clip);
            ASSERT_EQ(sounds[clip].size(), 1u);
            EXPECT_NEAR(sounds[clip][0], at, 2 * kStep);
        }
        ASSERT_NE(s.heatingSource(), nullptr);
        EXPECT_TRUE(s.heatingSource()->isPlaying());
    }

    Tap("Power Button");
    const double off = h.now();
    EXPECT_NE(PowerSprite().find("power_button_off"), std::string::npos);
    EXPECT_FALSE(PowerButton().enabled());
    GameObject* next = h.Find("Next Button");
    h.Advance(off + 2.0 - h.now());
    EXPECT_FALSE(next->activeSelf());
    h.Advance(off + 2.1 - h.now());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Tea Making Scene");
    // The turn-off's switch and last boil, then the next button's cheer with a voice-over.
    auto played = Played();
    if (muted) {
        EXPECT_TRUE(played.empty());
    } else {
        for (const char* clip : {"switch", "boiling_loop", "applause", "voice over"})
            EXPECT_EQ(played[clip], 1) << clip;
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, BoilingWaterTimeline, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Muted" : "Loud"; });

// ---- what must not pour

TEST_F(BoilingWaterTest, ADropBesideThePanPlaysTheDropSoundAndReplaysTheHintWithoutPouring) {
    Open();
    Tap("Power Button");
    h.Advance(2);
    const Vec3 start = Jug()->transform()->localPosition();
    PressOn("Water Jug");
    h.driver().Move(1000, 600);
    h.driver().Move(900, 620);
    EXPECT_FALSE(HandShown());
    Played();

    h.driver().Release();
    EXPECT_EQ(Played()["drop"], 1);
    EXPECT_EQ(JugParent(), "Canvas");
    ExpectNear(Jug()->transform()->localPosition(), start);
    EXPECT_TRUE(JugItem().canDrag);
    h.Advance(0.9);
    EXPECT_FALSE(HandShown());
    h.Advance(0.2);
    EXPECT_TRUE(HandShown());

    h.Advance(8);
    EXPECT_FALSE(Station().addingIng());
    EXPECT_EQ(Played().count("water_pour"), 0u);
    EXPECT_NEAR(WaterY(), waterStart, kTol);
    EXPECT_FALSE(Stream().isPlaying());
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
}

TEST_F(BoilingWaterTest, ASecondOverlapWhileThePourRunsChangesNothing) {
    Open();
    Tap("Power Button");
    h.Advance(2);
    const double t0 = CarryJugOntoPan();
    ASSERT_GE(t0, 0);
    h.driver().Release();
    h.Advance(0.4);
    Played();

    GameObject* pan = h.Find("Sauce Pan");
    h.Find("SceneManager")
        ->SendMessage("ItemOnTriggerEnter", engine::Value(static_cast<engine::Object*>(pan)));
    ExpectNear(Jug()->transform()->localPosition(), BoilingWaterScene::kPourPosition);

    // Still on the first pour's clock: tipped at 0.75 s, one pour sound, full at 5.15 s.
    h.Advance(t0 + 0.75 + 2 * kStep - h.now());
    EXPECT_TRUE(Stream().isPlaying());
    EXPECT_NEAR(Tilt(), BoilingWaterScene::kPourTilt, kTol);
    h.Advance(t0 + 5.15 + 2 * kStep - h.now());
    EXPECT_NEAR(WaterY(), BoilingWaterScene::kFullLevel, kTol);
    auto played = Played();
    EXPECT_EQ(played["water_pour"], 1);
    EXPECT_EQ(played["voice over"], 1);
}

TEST_F(BoilingWaterTest, AnotherHeldItemOverThePanIsNotLocked) {
    Open();
    Tap("Power Button");
    Item* item = GameObject::Create("Spoon", h.Find("Canvas")->transform())->AddComponent<Item>();
    GameObject* manager = h.Find("SceneManager");
    manager->SendMessage("SetSelectedItem", engine::Value(static_cast<engine::Object*>(item)));
    manager->SendMessage("ItemOnTriggerEnter",
                         engine::Value(static_cast<engine::Object*>(h.Find("Sauce Pan"))));
    h.Advance(2);

    EXPECT_FALSE(Station().addingIng());
    EXPECT_TRUE(Station().helpOnRelease());
    EXPECT_TRUE(item->canDrag);
    EXPECT_EQ(JugParent(), "Canvas");
    EXPECT_NEAR(WaterY(), waterStart, kTol);
}

// ---- the power button and pausing at the wrong moment

TEST_F(BoilingWaterTest, ThePowerButtonDoesNothingWhileTheWaterBoils) {
    Open();
    Tap("Power Button");
    h.Advance(2);
    ASSERT_GE(CarryJugOntoPan(), 0);
    h.driver().Release();
    ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Progress Bar")->activeSelf(); }, 10));
    h.Advance(3);
    Played();

    Tap("Power Button");
    h.Advance(0.5);
    EXPECT_TRUE(Played().empty());
    EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    EXPECT_TRUE(Station().heatingSource()->isPlaying());
    EXPECT_TRUE(Station().IsInvoking("SmokeAnimation"));
    EXPECT_FALSE(Station().IsInvoking("ShowNextButton"));
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());
    EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());
}

TEST_F(BoilingWaterTest, PausingWhileThePourRunsLeavesTheJugPouring) {
    for (bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "resumed" : "paused");
        Open();
        Tap("Power Button");
        h.Advance(2);
        const double t0 = CarryJugOntoPan();
        ASSERT_GE(t0, 0);
        h.Advance(0.3);
        h.driver().Pause();
        if (resume) h.driver().Resume();
        h.Frame();
        EXPECT_EQ(JugParent(), "Sauce Pan");
        ExpectNear(Jug()->transform()->localPosition(), BoilingWaterScene::kPourPosition);
        EXPECT_GT(Tilt(), 10);
        if (!resume) h.driver().Resume();
        h.driver().Release();

        h.Advance(t0 + 5.15 + 2 * kStep - h.now());
        EXPECT_NEAR(WaterY(), BoilingWaterScene::kFullLevel, kTol);
        h.Advance(t0 + 6.95 - h.now());
        EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());
    }
}

// ---- a scene without what the pour needs

TEST_F(BoilingWaterTest, APourWithoutItsPartsNamesWhatIsMissing) {
    struct Case {
        const char* name;
        const char* expect;
        void (*strip)(BoilingWaterTest&);
        bool rises;
    } cases[] = {
        {"no water", "the pour needs `water`", [](BoilingWaterTest& t) { t.Station().water = nullptr; },
         false},
        {"no stream", "has no particle system for its stream",
         [](BoilingWaterTest& t) { engine::Destroy(&t.Stream()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        GameObject* water = h.Find("Water");
        c.strip(*this);
        Tap("Power Button");
        h.Advance(2);
        engine::Log::ExpectError(c.expect);
        const int before = engine::Log::ErrorCount();
        CarryJugOntoPan();
        h.driver().Release();
        h.Advance(2);
        ASSERT_EQ(engine::Log::ErrorCount(), before + 1);
        EXPECT_NE(engine::Log::Errors().back().find("BoilingWaterScene on \"SceneManager\""),
                  std::string::npos)
            << engine::Log::Errors().back();
        EXPECT_EQ(water->transform()->localPosition().y > waterStart + kTol, c.rises);
    }
}

}  // namespace
