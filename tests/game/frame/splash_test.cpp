// The splash's timeline on the simulated clock: bounces, the animations stopped, blinks and
// the hand-over to the main menu.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/drive/driver.h"
#include "engine/fx/animation.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/splash_scene.h"
#include "tests/game/frame/broken_scenes.h"
#include "tests/support/harness.h"

namespace {

using engine::SceneManager;

// Plays the splash on a simulated clock through a harness and checks what becomes visible from
// outside: sounds, objects switched on and off, settings, pixels and the scene that follows.
// Record steps the frames and turns changes of state into named lists of times, which the Timeline
// test compares with nominal ones. The remaining tests build or start the splash under special
// conditions: no sound player, several screen sizes, scene files missing or cut off. The fixture
// resets the game's shared constants before each test.
constexpr double kStep = engine::Driver::kStep;

// The times each kind of event happened, from the load of the splash until it hands over.
using Timeline = std::map<std::string, std::vector<double>>;

// Runs one frame per pass and compares the state with that of the pass before, so only changes are
// noted, stamped with the clock after the frame that showed them. Ends at the first frame in
// another scene, or once the clock reaches within. The splash must already be loaded, because
// "Logo" is used without a check.
Timeline Record(support::Harness& h, double within) {
    Timeline seen;
    // Held as Ref because a frame may replace the scene; a Ref to a destroyed object tests false,
    // where a plain pointer would dangle.
    engine::Ref<engine::GameObject> eyes = engine::Driver::Find("Eyes");
    engine::Ref<engine::Animation> logo = engine::Driver::Find("Logo")->GetComponent<engine::Animation>();
    bool eyesOn = eyes && eyes->activeSelf();
    bool stopped = false;
    while (h.now() < within) {
        h.Frame();
        // Checked before anything else, so the frame that hands over adds only the new scene's
        // name.
        if (SceneManager::activeSceneName() != "Splash Scene") {
            seen[SceneManager::activeSceneName()].push_back(h.now());
            break;
        }
        // The logo stays disabled once stopped; the latch keeps this to one entry.
        if (!stopped && logo && !logo->enabled()) {
            stopped = true;
            seen["animations stopped"].push_back(h.now());
        }
        // The "Eyes" object is the shut pair: active means shut. One blink thus gives two entries,
        // such as shut at 3.1 and open at 3.2.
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

    // Blinks start 0.25 s apart and last 0.1 s, each with its sound; the menu follows 0.15 s after
    // the last opening, 3.7 + 0.15 = 3.85.
    const Timeline nominal = {
        {"bounce", {0.14, 1.07, 2.13}}, {"animations stopped", {3.09}},  {"eyes shut", {3.1, 3.35, 3.6}},
        {"blink", {3.1, 3.35, 3.6}},    {"eyes open", {3.2, 3.45, 3.7}}, {"MainMenuScene", {3.85}},
    };
    for (const auto& [what, times] : nominal) {
        SCOPED_TRACE(what);
        auto it = seen.find(what);
        ASSERT_NE(it, seen.end()) << "never happened";
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(it->second.size(), times.size());
        // The scene's clock starts on its first frame, and every wait ends on a frame.
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_GE(it->second[i], times[i]) << "#" << i;
            EXPECT_LE(it->second[i], times[i] + 3 * kStep) << "#" << i;
        }
    }
    // The loop above finds only what is missing; this one finds extra events, such as another
    // sound or a different next scene.
    for (const auto& [what, times] : seen) EXPECT_TRUE(nominal.count(what)) << "unexpected " << what;
    EXPECT_FALSE(shadow) << "the splash did not go";
}

TEST_F(SplashSceneTest, StopAnimationStopsBothPlayersInTheirPose) {
    support::Harness h;
    ASSERT_TRUE(h.Start());
    // The nominal stop is at 3.09: both players still run at 3.0 and must be off by 3.15.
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
    // All three values start as the opposite of what is expected, so the checks cannot pass on
    // what was there before.
    engine::Application::SetTargetFrameRate(30);
    engine::Application::SetMultiTouchEnabled(true);
    engine::Prefs::SetInt("isFromGamePlay", 1);
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(engine::Application::multiTouchEnabled());
    h.Frame();
    // The default of -1 makes a missing key fail instead of passing as 0.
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
    // The clip is set, so the silence checked below comes from the absent player and not from an
    // absent sound.
    splash->bounceSound = engine::AudioClip("sounds/bounce");
    engine::Log::ExpectError("no object \"Sfx\"");
    ASSERT_TRUE(h.AdvanceUntil([] { return SceneManager::activeSceneName() == "MainMenuScene"; }, 4.0));
    // Expected errors are counted too, so 1 means the missing player is reported once, not again
    // at each bounce.
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    for (const std::string& clip : h.SoundsPlayed()) EXPECT_NE(engine::AssetHandle(clip).name(), "bounce");
}

// Every pose of the bounce drawn on tall and big screens, where the turned logo once read
// outside its picture and crashed; at rest the pot shows where it shows at 1280 x 720.
TEST_F(SplashSceneTest, DrawsItsWholeBounceOnBigScreens) {
    // The screen point counts y from the bottom while the pixel rows run from the top, three bytes
    // a pixel. In a 1280 x 720 frame, x 640 and y 100 give row 619 and byte (619 * 1280 + 640) * 3
    // = 2378880. The point must lie inside the frame.
    auto potColour = [](const engine::Texture& frame) {
        float x = 0, y = 0;
        std::string why;
        EXPECT_TRUE(engine::Driver::ScreenPointOf("Pot", x, y, why)) << why;
        const int row = frame.height() - 1 - int(y);
        const uint8_t* p = frame.rgb().data() + (size_t(row) * frame.width() + size_t(x)) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    std::array<int, 3> reference{};
    // 1280 x 720 has to stay first: its pass sets the reference the other sizes are compared with.
    const std::pair<int, int> sizes[] = {{1280, 720}, {2560, 1440}, {1080, 2340}, {1280, 1250}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        engine::DriveOptions options;
        options.width = w;
        options.height = h;
        support::Harness harness(options);
        ASSERT_TRUE(harness.Start());
        // The count is taken after the start, so only frames drawn during the bounce are measured.
        const long drawn = engine::Renderer::framesDrawn();
        // Runs past the last bounce, nominally at 2.13, with the splash still showing, as the menu
        // comes only at 3.85.
        while (harness.now() < 3.05) {
            harness.Advance(3 * kStep);
            ASSERT_NE(engine::Renderer::LastFrame(), nullptr);
        }
        EXPECT_GE(engine::Renderer::framesDrawn() - drawn, 60);
        const auto frame = engine::Renderer::LastFrame();
        ASSERT_EQ(frame->width(), w);
        ASSERT_EQ(frame->height(), h);
        const auto pot = potColour(*frame);
        if (w == 1280 && h == 720) reference = pot;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(pot[i], reference[i], 6) << "channel " << i;
    }
}

}  // namespace

namespace {

// Whatever file of the start is missing or broken, the game starts and the child reaches a
// scene that plays, with an error naming each file that was wrong.
TEST_F(SplashSceneTest, AStartWithBrokenSceneFilesStillReachesAScene) {
    using game::kCutOff;
    // In files, nullopt stands for a file that is absent and a string for the content it has
    // instead. The entries of named are pieces of error text, so two of them may concern the same
    // file.
    struct Case {
        const char* what;
        game::BrokenScenes::Files files;
        const char* first;    // the scene the start shows
        const char* reaches;  // and the one it goes on to
        std::vector<std::string> named;
    };
    // A menu that cannot load is passed over for the selection scene, and a splash that cannot
    // load for the menu; with both gone the start lands on the selection scene. A bad build list
    // alone changes neither the first scene nor the next.
    const Case cases[] = {
        {"no main menu", {{"MainMenuScene.json", std::nullopt}}, "Splash Scene", "Selection Scene",
         {"\"MainMenuScene\": no such scene file", "no file \"MainMenuScene.json\""}},
        {"a broken main menu", {{"MainMenuScene.json", kCutOff}}, "Splash Scene", "Selection Scene",
         {"MainMenuScene.json"}},
        {"a broken splash", {{"Splash Scene.json", kCutOff}}, "MainMenuScene", "MainMenuScene",
         {"Splash Scene.json"}},
        {"no splash", {{"Splash Scene.json", std::nullopt}}, "MainMenuScene", "MainMenuScene",
         {"\"Splash Scene\": no such scene file"}},
        {"a broken splash and no main menu",
         {{"Splash Scene.json", kCutOff}, {"MainMenuScene.json", std::nullopt}}, "Selection Scene",
         "Selection Scene",
         {"Splash Scene.json", "\"MainMenuScene\": no such scene file", "no file \"MainMenuScene.json\""}},
        {"a broken build list", {{"build.json", kCutOff}}, "Splash Scene", "MainMenuScene",
         {"build.json: line 1:"}},
        {"no build list", {{"build.json", std::nullopt}}, "Splash Scene", "MainMenuScene",
         {"build.json: no such file"}},
        {"an empty build list", {{"build.json", R"({ "scenes": [] })"}}, "Splash Scene", "MainMenuScene",
         {"build.json: lists no scene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, before the expectations are set, so errors of the previous case
        // are not found in this one.
        engine::Log::Reset();
        // Declared before the harness that uses its options, and so destroyed after it.
        game::BrokenScenes assets(c.files);
        for (const std::string& file : c.named) engine::Log::ExpectError(file);
        support::Harness h(assets.options());
        ASSERT_TRUE(h.Start());
        EXPECT_EQ(SceneManager::activeSceneName(), c.first);
        EXPECT_TRUE(h.AdvanceUntil([&] { return SceneManager::activeSceneName() == c.reaches; }, 5));
        // Where first and reaches are the same, the wait above can end at once; the extra second
        // shows that the scene is not left again.
        h.Advance(1);
        EXPECT_EQ(SceneManager::activeSceneName(), c.reaches) << "it does not stay";
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
        // The count above only rules out other errors. Each expected text must also be found in
        // the log, or a start that stayed silent about a bad file would pass.
        for (const std::string& file : c.named) {
            bool said = false;
            for (const std::string& e : engine::Log::Errors())
                said = said || e.find(file) != std::string::npos;
            EXPECT_TRUE(said) << file;
        }
    }
}

}  // namespace
