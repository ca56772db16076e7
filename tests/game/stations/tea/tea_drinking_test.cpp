// The tea drinking station on the simulated clock: the pour, the sips by tapping the cup,
// the next button, drinking again, and a sip cut short.
#include "game/stations/tea/tea_drinking_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using game::TeaDrinkingScene;

constexpr double kStep = engine::Driver::kStep;
constexpr const char* kScene = "Tea Drinking Scene";
// From the load until the cup can be drunk: the 1 s wait and the 6.8 s pour.
constexpr double kReady = 7.8;

struct TeaDrinkingTest : support::StationTestOf<TeaDrinkingScene> {
    void SetUp() override { Open(kScene); }

    float level() { return Station().teaInCup->transform()->localPosition().y; }

    void WaitUntilReady() {
        h.Advance(kReady - since() + 2 * kStep);
        ASSERT_FALSE(Station().blocker->activeSelf());
        h.SoundsPlayed();
    }
};

TEST_F(TeaDrinkingTest, EnteringMarksTheTeaDoneBeforeAnyPour) {
    h.Frame();
    EXPECT_TRUE(game::Constants::teaDone);
    EXPECT_TRUE(Station().blocker->activeSelf());
    EXPECT_FALSE(Station().isSlurping);
}

// When each step of the pour first shows, against when it should.
TEST_F(TeaDrinkingTest, PourTimeline) {
    TeaDrinkingScene* s = &Station();
    GameObject* pot = s->teaPot;
    GameObject* stream = s->teaStream->gameObject();
    auto* streamImage = stream->GetComponent<engine::Image>();
    const std::string firstFrame = streamImage->sprite.path();
    GameObject* hand = h.Find("Canvas/Frame/Help")->transform()->GetChild(0)->gameObject();

    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    auto tilt = [&] { return std::remainder(pot->transform()->localEulerAngles().z, 360.0f); };
    support::Timeline t(h, t0);
    t.Expect("pot in place", [&] { return near(pot->transform()->localPosition().x, 118); }, 2.0);
    t.Expect("pot tipped", [&] { return near(tilt(), 0); }, 2.5);
    t.Expect("stream grows", [&] { return stream->transform()->localScale().y > 0.01f; }, 2.3);
    t.Expect("stream full", [&] { return near(stream->transform()->localScale().y, 1); }, 2.8);
    t.Expect("stream animates", [&] { return streamImage->sprite.path() != firstFrame; }, 2.0 + 1 / 9.0);
    t.Expect("cup full", [&] { return near(level(), 0); }, 5.7);
    // No steam over the empty glass: it rises once the tea is half way up.
    t.Expect("steam", [&] { return s->smoke->activeInHierarchy(); }, 3.8);
    t.Expect("stream gone", [&] { return since() > 3 && near(stream->transform()->localScale().y, 0); }, 6.0);
    t.Expect("sparkles", [&] { return s->particles->activeSelf(); }, 6.15);
    t.Expect("pot upright", [&] { return since() > 3 && near(tilt(), -64); }, 6.65);
    t.Expect("pot gone", [&] { return since() > 3 && near(pot->transform()->localPosition().x, 680); }, 7.8);
    t.Expect("inputs free", [&] { return !s->blocker->activeSelf(); }, 7.8);
    t.Expect("drink prompt", [&] { return s->drinkNow->activeSelf(); }, 7.8);
    // The blink shows the hand a tenth of a second into each flash.
    t.Expect("hint hand", [&] { return hand->activeSelf(); }, 8.6);
    t.RunUntil(9);
    t.CheckEvents(kStep, 3 * kStep);
    t.CheckSounds({{"water_pour", 2.8}, {"voice over", 6.15}, {"pop", 7.5}}, false, 3 * kStep);
}

// The steam's foot is the glass's rim, where the inside of the glass ends, not high above it.
TEST_F(TeaDrinkingTest, TheSteamRisesFromTheRim) {
    WaitUntilReady();
    engine::Transform* steam = Station().smoke->transform();
    engine::Transform* glass = h.Find("Canvas/Cup/Tea Mask")->transform();
    const float foot = steam->GetWorldCorners()[0].y;
    const float rim = glass->GetWorldCorners()[1].y;
    const float uiUnit = h.Find("Canvas")->transform()->lossyScale().y;  // world units per UI unit
    EXPECT_NEAR((foot - rim) / uiUnit, 0, 15);
}

TEST_F(TeaDrinkingTest, TapsDuringThePourDoNothing) {
    h.Advance(4);
    Tap("Cup");
    h.Advance(1);
    EXPECT_FALSE(Station().isSlurping);
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());
    EXPECT_EQ(Played().count("sip"), 0u);
}

// Four sips down a full cup; the next button shows from the first, quietly.
TEST_F(TeaDrinkingTest, FourSipsEmptyTheCup) {
    WaitUntilReady();
    TeaDrinkingScene* s = &Station();
    GameObject* next = h.Find("Next Button");
    auto* success = h.Find("Success Particles")->GetComponent<engine::ParticleSystem>();
    ASSERT_FALSE(next->activeSelf()) << "a way on before the first sip";

    const float levels[] = {-52.5f, -105, -157.5f, -210};
    for (int sip = 0; sip < 4; ++sip) {
        SCOPED_TRACE(sip + 1);
        ASSERT_TRUE(Tap("Cup"));
        EXPECT_TRUE(s->isSlurping);
        EXPECT_TRUE(next->activeSelf());
        EXPECT_FALSE(s->drinkNow->activeSelf());
        EXPECT_FALSE(s->help->isShowingHelp);
        // A tap in the middle of a sip is not a second one.
        h.Advance(0.4);
        ASSERT_TRUE(Tap("Cup"));
        h.Advance(0.5);
        EXPECT_FALSE(s->isSlurping);
        EXPECT_FLOAT_EQ(level(), levels[sip]);
        auto played = Played();
        EXPECT_EQ(played["sip"], 1);
        EXPECT_FALSE(success->isPlaying());
        EXPECT_EQ(played.count("applause"), 0u);
        EXPECT_EQ(s->drinkAgain->activeSelf(), sip == 3);
        EXPECT_EQ(s->smoke->activeSelf(), sip < 3);
    }

    // The drink-again control fades in after a second and keeps pulsing.
    auto alpha = [&] { return s->drinkAgain->GetComponent<engine::Image>()->color.a; };
    EXPECT_FLOAT_EQ(alpha(), 0);
    h.Advance(1.5);
    EXPECT_GT(alpha(), 0.3f);
    h.Advance(1);
    EXPECT_LT(alpha(), 0.7f);

    // An empty cup takes no more sips.
    ASSERT_TRUE(Tap("Cup"));
    h.Advance(1);
    EXPECT_FLOAT_EQ(level(), -210);
    EXPECT_EQ(Played().count("sip"), 0u);
}

TEST_F(TeaDrinkingTest, DrinkingAgainPoursTheWholeCupAgain) {
    WaitUntilReady();
    for (int sip = 0; sip < 4; ++sip) {
        ASSERT_TRUE(Tap("Cup"));
        h.Advance(1);
    }
    ASSERT_TRUE(Station().drinkAgain->activeSelf());
    const int index = engine::SceneManager::activeSceneBuildIndex();
    ASSERT_TRUE(Tap("Drink Again"));
    h.Frame();
    t0 = h.now();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), kScene);
    EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), index);
    EXPECT_EQ(Played()["button_click"], 1);
    EXPECT_TRUE(game::Constants::teaDone);
    TeaDrinkingScene* s = &Station();
    EXPECT_TRUE(s->blocker->activeSelf());
    EXPECT_FALSE(s->drinkAgain->activeSelf());
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());
    EXPECT_LT(level(), -210);
    h.Advance(kReady + 2 * kStep);
    EXPECT_FLOAT_EQ(level(), 0);
    EXPECT_FALSE(Station().blocker->activeSelf());
}

// A sip stopped half way: the tea stays where it got to, and the cup takes the next sip.
TEST_F(TeaDrinkingTest, AStoppedSipFreesTheCup) {
    WaitUntilReady();
    TeaDrinkingScene* s = &Station();
    ASSERT_TRUE(Tap("Cup"));
    h.Advance(0.45);
    s->StopDrinking();
    const float stoppedAt = level();
    EXPECT_LT(stoppedAt, 0);
    EXPECT_GT(stoppedAt, -52.5f);
    EXPECT_FALSE(s->isSlurping);
    h.Advance(1);
    EXPECT_FLOAT_EQ(level(), stoppedAt);

    h.SoundsPlayed();
    ASSERT_TRUE(Tap("Cup"));
    EXPECT_TRUE(s->isSlurping);
    EXPECT_EQ(Played()["sip"], 1);
    h.Advance(1);
    EXPECT_FLOAT_EQ(level(), stoppedAt - 52.5f);
}

// The scene stops a running sip when the player leaves by the next button.
TEST_F(TeaDrinkingTest, LeavingMidSipStopsIt) {
    WaitUntilReady();
    ASSERT_TRUE(Tap("Cup"));
    h.Advance(0.3);
    TeaDrinkingScene* s = &Station();
    ASSERT_TRUE(engine::Tween::IsTweening(s->teaInCup));
    // Clicked in place, so the scene is still here to look at before the load.
    h.Find("Next Button")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(s->isSlurping);
    EXPECT_FALSE(engine::Tween::IsTweening(s->teaInCup));
    EXPECT_EQ(game::Constants::nextScene, "Selection Scene");
    h.Frame();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoadingScene");
}

}  // namespace
