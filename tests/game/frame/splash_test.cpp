// The splash's timeline on the simulated clock: bounces, the animations stopped, blinks and
// the hand-over to the main menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/drive/driver.h"
#include "engine/fx/animation.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/splash_scene.h"
#include "tests/support/harness.h"

namespace {

using engine::SceneManager;

constexpr double kStep = engine::Driver::kStep;

// The times each kind of event happened, from the load of the splash until it hands over.
using Timeline = std::map<std::string, std::vector<double>>;

Timeline Record(support::Harness& h, double within) {
    Timeline seen;
    engine::Ref<engine::GameObject> eyes = engine::Driver::Find("Eyes");
    engine::Ref<engine::Animation> logo = engine::Driver::Find("Logo")->GetComponent<engine::Animation>();
    bool eyesOn = eyes && eyes->activeSelf();
    bool stopped = false;
    while (h.now() < within) {
        h.Frame();
        if (SceneManager::activeSceneName() != "Splash Scene") {
            seen[SceneManager::activeSceneName()].push_back(h.now());
            break;
        }
        if (!stopped && logo && !logo->enabled()) {
            stopped = true;
            seen["animations stopped"].push_back(h.now());
        }
        if (eyes && eyes->activeSelf() != eyesOn) {
            eyesOn = eyes->activeSelf();
            seen[eyesOn ? "eyes shut" : "eyes open"].push_back(h.now());
        }
        for (const std::string& clip : h.SoundsPlayed())
            seen[engine::AssetHandle(clip).name()].push_back(h.now());
    }
    return seen;
}

class SplashSceneTest : public ::testing::Test {
protected:
    void SetUp() override { game::Constants::Reset(); }
};

TEST_F(SplashSceneTest, Timeline) {
    support::Harness h;
    ASSERT_TRUE(h.Start());
    ASSERT_EQ(SceneManager::activeSceneName(), "Splash Scene");
    engine::Ref<engine::Animation> shadow = h.Find("Logo Shadow")->GetComponent<engine::Animation>();
    const Timeline seen = Record(h, 5.0);

    const Timeline nominal = {
        {"bounce", {0.14, 1.07, 2.13}}, {"animations stopped", {3.09}},  {"eyes shut", {3.1, 3.35, 3.6}},
        {"blink", {3.1, 3.35, 3.6}},    {"eyes open", {3.2, 3.45, 3.7}}, {"MainMenuScene", {3.85}},
    };
    for (const auto& [what, times] : nominal) {
        SCOPED_TRACE(what);
        auto it = seen.find(what);
        ASSERT_NE(it, seen.end()) << "never happened";
        ASSERT_EQ(it->second.size(), times.size());
        // The scene's clock starts on its first frame, and every wait ends on a frame.
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_GE(it->second[i], times[i]) << "#" << i;
            EXPECT_LE(it->second[i], times[i] + 3 * kStep) << "#" << i;
        }
    }
    for (const auto& [what, times] : seen) EXPECT_TRUE(nominal.count(what)) << "unexpected " << what;
    EXPECT_FALSE(shadow) << "the splash did not go";
}

TEST_F(SplashSceneTest, StopAnimationStopsBothPlayersInTheirPose) {
    support::Harness h;
    ASSERT_TRUE(h.Start());
    h.Advance(3.0);
    auto* logo = h.Find("Logo")->GetComponent<engine::Animation>();
    auto* shadow = h.Find("Logo Shadow")->GetComponent<engine::Animation>();
    ASSERT_TRUE(logo->enabled());
    ASSERT_TRUE(shadow->enabled());
    h.Advance(0.15);
    EXPECT_FALSE(logo->enabled());
    EXPECT_FALSE(shadow->enabled());
}

TEST_F(SplashSceneTest, SetsTheGameUpAndForgetsTheTable) {
    support::Harness h;
    engine::Application::SetTargetFrameRate(30);
    engine::Application::SetMultiTouchEnabled(true);
    engine::Prefs::SetInt("isFromGamePlay", 1);
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(engine::Application::multiTouchEnabled());
    h.Frame();
    EXPECT_EQ(engine::Prefs::GetInt("isFromGamePlay", -1), 0);
}

// A splash scene put together without its sound player or pictures still reaches the menu.
TEST_F(SplashSceneTest, WithoutSfxItSaysSoAndGoesOnSilently) {
    support::Harness h;
    ASSERT_TRUE(h.LoadScene("Probe End"));
    engine::GameObject* eyes = engine::GameObject::Create("Eyes");
    eyes->SetActive(false);
    auto* splash = engine::GameObject::Create("SceneManager")->AddComponent<game::SplashScene>();
    splash->eyes = eyes;
    splash->bounceSound = engine::AudioClip("sounds/bounce");
    engine::Log::ExpectError("no object \"Sfx\"");
    ASSERT_TRUE(h.AdvanceUntil([] { return SceneManager::activeSceneName() == "MainMenuScene"; }, 4.0));
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    for (const std::string& clip : h.SoundsPlayed()) EXPECT_NE(engine::AssetHandle(clip).name(), "bounce");
}

}  // namespace
