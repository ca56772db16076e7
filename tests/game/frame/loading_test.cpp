// The loading scene: the target 2.075 s after it starts, the interstitial only when asked and
// possible, the flag cleared either way, the main menu when the target is missing, and the
// target at once when the loading scene itself is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/drive/driver.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_warmer.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "tests/game/frame/broken_scenes.h"
#include "tests/game/frame/fake_ads.h"
#include "tests/support/harness.h"

namespace {

using engine::SceneManager;
using game::Constants;
using game::FakeAds;

constexpr double kStep = engine::Driver::kStep;
// The 2 s wait before the interstitial plus the 0.075 s wait after it. The tests allow up to three
// frames on top, because waits end on frame boundaries.
constexpr double kArrival = 2.075;

// Constants are static and outlive a harness, so they are reset on both sides of a test; otherwise
// a target, an ad flag or a finished dish set here would reach the next test.
class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Constants::Reset(); }
    void TearDown() override { Constants::Reset(); }
};

// Runs until another scene is active; the seconds it took.
double RunToNextScene(support::Harness& h) {
    const double began = h.now();
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. Any scene but the
    // loading scene ends the wait, so the caller must check which one arrived. On a timeout the
    // result is about 3 s, which also breaks the callers' upper bounds.
    EXPECT_TRUE(h.AdvanceUntil([] { return SceneManager::activeSceneName() != "LoadingScene"; }, 3.0))
        << "still loading after 3 s";
    return h.now() - began;
}

// The survivor facade needs a scene to be made in.
FakeAds* AddFakeAds(support::Harness& h) {
    // This makes "Probe End" the active scene, so call it before loading the scene under test.
    EXPECT_TRUE(h.LoadScene("Probe End"));
    return FakeAds::Create();
}

TEST_F(LoadingSceneTest, LoadsTheTargetAfter2075Seconds) {
    support::Harness h;
    Constants::nextScene = "Probe End";
    ASSERT_TRUE(h.LoadScene("LoadingScene"));
    // Still 0.075 s short of the arrival. The bar covers 600 units in 4 s, 150 a second, so it
    // stands at -300 here, and the tolerance of 6 is 0.04 s of travel.
    h.Advance(2.0);
    EXPECT_EQ(SceneManager::activeSceneName(), "LoadingScene");
    // The bar is half way along its 4 s linear run from -600 and never finishes.
    EXPECT_NEAR(h.Find("Bar")->transform()->localPosition().x, -300.0f, 6.0f);
    const double rest = RunToNextScene(h);
    EXPECT_EQ(SceneManager::activeSceneName(), "Probe End");
    // The scene's clock starts on its first frame, and each wait ends on a frame.
    EXPECT_GE(2.0 + rest, kArrival);
    EXPECT_LE(2.0 + rest, kArrival + 3 * kStep);
}

TEST_F(LoadingSceneTest, InterstitialOnlyWhenAskedAndAFacadeExists) {
    struct Case {
        bool showAdOnLoad;
        bool facade;
        int interstitials;
    };
    // The flag and the facade are both needed: of the four combinations only the first gives an
    // interstitial.
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "showAdOnLoad " << c.showAdOnLoad << ", facade " << c.facade);
        support::Harness run;
        Constants::Reset();
        // Null in the cases without a facade, hence the guard around each look at the counters
        // below.
        engine::Ref<FakeAds> kept = c.facade ? AddFakeAds(run) : nullptr;
        Constants::nextScene = "Probe End";
        Constants::showAdOnLoad = c.showAdOnLoad;
        ASSERT_TRUE(run.LoadScene("LoadingScene"));
        run.Frame();
        // The banner is hidden by the first frame, whether or not an interstitial was asked for.
        if (kept) {
            EXPECT_EQ(kept->bannersHidden, 1);
        }

        run.Advance(1.95);
        EXPECT_EQ(Constants::showAdOnLoad, c.showAdOnLoad) << "cleared before the 2 s wait was over";
        if (kept) {
            EXPECT_EQ(kept->interstitials, 0);
        }

        // With the single frame and the 1.95 s above this makes 2 s and three frames: past the
        // first wait, but not yet past the 0.075 s that follows it.
        run.Advance(0.05 + 2 * kStep);
        EXPECT_FALSE(Constants::showAdOnLoad);
        if (kept) {
            EXPECT_EQ(kept->interstitials, c.interstitials);
        }
        EXPECT_EQ(SceneManager::activeSceneName(), "LoadingScene") << "no 0.075 s wait after the ad";

        ASSERT_TRUE(run.AdvanceUntil([] { return SceneManager::activeSceneName() == "Probe End"; }, 0.2));
        // Counted again after the arrival: the last wait and the scene change must neither repeat
        // the interstitial nor bring the banner back.
        if (kept) {
            EXPECT_EQ(kept->interstitials, c.interstitials);
            EXPECT_EQ(kept->bannersShown, 0);
        }
    }
}

TEST_F(LoadingSceneTest, AFacadeGoneBeforeTheAdIsSkipped) {
    support::Harness h;
    engine::Ref<FakeAds> ads = AddFakeAds(h);
    Constants::nextScene = "Probe End";
    Constants::showAdOnLoad = true;
    ASSERT_TRUE(h.LoadScene("LoadingScene"));
    h.Advance(1.0);
    // One second in, the ad has been asked for but is not yet due, so the facade disappears inside
    // the 2 s wait. The scene must still clear the flag and go on to its target.
    engine::Destroy(ads->gameObject());
    RunToNextScene(h);
    EXPECT_EQ(SceneManager::activeSceneName(), "Probe End");
    EXPECT_FALSE(Constants::showAdOnLoad);
}

TEST_F(LoadingSceneTest, AMissingTargetFallsBackToTheMainMenu) {
    struct Case {
        const char* nextScene;
        const char* logged;
    };
    const Case cases[] = {
        {"", "Constants.nextScene \"\" is empty"},
        {"Tea Party Scene", "\"Tea Party Scene\" names no scene"},
        {"LoadingScene", "\"LoadingScene\" names the loading scene itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextScene);
        support::Harness run;
        Constants::nextScene = c.nextScene;
        engine::Log::ExpectError(c.logged);
        ASSERT_TRUE(run.LoadScene("LoadingScene"));
        // Only an upper bound: falling back may not take longer than a normal arrival.
        EXPECT_LE(RunToNextScene(run), kArrival + 3 * kStep);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenuScene");
        // Each case has its own message, so an entry left in the log by an earlier case cannot
        // satisfy a later one.
        bool logged = false;
        for (const auto& e : engine::Log::Errors()) logged = logged || e.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << "no error naming the target";
    }
}

TEST_F(LoadingSceneTest, ABrokenTargetFallsBackToTheMainMenu) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;  // besides the file's name
    };
    // Each text has one fault. The first lacks only its closing brace. The long one is a single
    // line of over a million letters, so an error quoting the line would break the length limit
    // below. The nested one has balanced brackets, so only its depth is wrong.
    const Case cases[] = {
        {"invalid JSON", R"({ "objects": [ { "name": "Pot" } ] )", "line 1:"},
        {"truncated", "{ \"objects\": [ { \"name\": \"Po", "line 1:"},
        {"truncated in a long text", "{ \"objects\": [ { \"name\": \"" + std::string(1 << 20, 'o'),
         "line 1:"},
        {"unknown component",
         R"({ "objects": [ { "name": "Pot", "components": [ { "type": "Kettle" } ] } ] })", "Kettle"},
        {"unknown field",
         R"({ "objects": [ { "name": "Pot", "components": [ { "type": "Image", "colour": "#fff" } ] } ] })",
         "colour"},
        {"nested a hundred thousand deep",
         R"({ "objects": [ { "name": "Pot", "children": )" + std::string(100000, '[') +
             std::string(100000, ']') + "} ] }",
         "nest deeper than"},
    };
    // Of this process alone: other checkouts may run the same test at the same time.
    const auto folder = std::filesystem::path(testing::TempDir()) / ("broken_targets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scene = std::string("Broken ") + c.name;
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the harness starts.
        std::ofstream(folder / (scene + ".json")) << c.text;
        engine::DriveOptions options;
        options.sceneDirs.push_back(folder.string());
        support::Harness run(options);
        // Two errors are due: one about the file itself, one about the main menu taking its place.
        engine::Log::ExpectError(scene + ".json");
        engine::Log::ExpectError("did not load; loading \"MainMenuScene\" instead");
        Constants::nextScene = scene;
        // Marks where this load's errors begin, so the search below skips anything logged earlier.
        const int errorsBefore = engine::Log::ErrorCount();
        ASSERT_TRUE(run.LoadScene("LoadingScene"));
        EXPECT_LE(RunToNextScene(run), kArrival + 3 * kStep);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenuScene");
        bool named = false;
        for (size_t i = static_cast<size_t>(errorsBefore); i < engine::Log::Errors().size(); ++i) {
            const std::string& e = engine::Log::Errors()[i];
            EXPECT_LT(e.size(), 400u) << e;
            // The file and its fault must stand in the same entry; two entries with half each do
            // not count.
            named = named ||
                    (e.find(scene + ".json") != std::string::npos && e.find(c.logged) != std::string::npos);
        }
        EXPECT_TRUE(named) << "no error names the file and what is wrong in it";
    }
    std::filesystem::remove_all(folder);
}

// Every dish and Home pass through the loading scene: when it cannot load, the scene it would
// have led to loads at once, with an error naming its file.
TEST_F(LoadingSceneTest, WithoutItsSceneTheTargetLoadsStraightAway) {
    struct Case {
        const char* nextScene;
        const char* lands;
    };
    const Case targets[] = {
        {"Probe End", "Probe End"}, {"MainMenuScene", "MainMenuScene"}, {"", "MainMenuScene"}};
    const game::BrokenScenes::Files loadingScenes = {{"missing", std::nullopt}, {"broken", game::kCutOff}};
    for (const auto& [what, file] : loadingScenes) {
        // Declared outside the inner loop so that the altered scene files outlast each harness
        // that is given their options.
        game::BrokenScenes assets(game::BrokenScenes::Files{{"LoadingScene.json", file}});
        for (const Case& c : targets) {
            SCOPED_TRACE(what + " loading scene, next scene \"" + c.nextScene + "\"");
            // The search below reads the whole log, and all these cases name the same file, so
            // without a reset an earlier case's error would pass for this one's.
            engine::Log::Reset();
            engine::Log::ExpectError("LoadingScene");
            support::Harness h(assets.options());
            ASSERT_TRUE(h.LoadScene("Probe End"));
            Constants::nextScene = c.nextScene;
            SceneManager::LoadScene("LoadingScene");
            // A single frame is allowed, so none of the loading scene's waits can have been run
            // through.
            h.Frame();
            EXPECT_EQ(SceneManager::activeSceneName(), c.lands);
            bool named = false;
            for (const auto& e : engine::Log::Errors())
                named = named || e.find("LoadingScene.json") != std::string::npos;
            EXPECT_TRUE(named) << testing::PrintToString(engine::Log::Errors());
        }
    }
}

// The same from the table: the child's choice of a dish reaches its first station.
TEST_F(LoadingSceneTest, WithoutItsSceneADishChosenAtTheTableStillStarts) {
    game::BrokenScenes assets(game::BrokenScenes::Files{{"LoadingScene.json", game::kCutOff}});
    engine::Log::ExpectError("LoadingScene.json");
    support::Harness h(assets.options());
    ASSERT_TRUE(h.LoadScene("Selection Scene"));
    h.Advance(1.5);
    std::string why;
    ASSERT_TRUE(h.driver().Tap("Tea", why)) << why;
    // The limit of 1 s is shorter than the loading scene's 2.075 s, so a normal passage through it
    // could not pass here.
    EXPECT_TRUE(h.AdvanceUntil([] { return SceneManager::activeSceneName() == "Boiling Water Scene"; }, 1));
}

// As in the window, where every frame is drawn: the target's pictures are made and its texts
// rendered while the bar fills, so its first frame has next to nothing left to make.
// Headless, nothing is made ahead.
TEST_F(LoadingSceneTest, MakesTheTargetsPicturesWhileTheBarFills) {
    struct Made {
        long sprites = 0, texts = 0;
    };
    struct Case {
        const char* target;
        bool feast;  // every dish done: the table places them from a template at run time
    };
    // Runs the loading scene up to its target and returns what the target's first drawn frame
    // still had to make. With everyFrame false nothing is made ahead, which gives the baseline;
    // queued receives the number of sprites waiting after the loading scene's first frame.
    auto firstFrame = [](const Case& c, bool everyFrame, size_t& queued) {
        support::Harness h;
        engine::Renderer::SetDrawEveryFrame(everyFrame);
        Constants::nextScene = c.target;
        // These flags are set but not cleared in this test, so the feast case belongs last in the
        // list.
        if (c.feast)
            Constants::teaDone = Constants::noodlesDone = Constants::soupDone = Constants::dumplingsDone =
                Constants::springRollsDone = Constants::soupNoodlesDone = Constants::riceDone =
                    Constants::orangeChickenDone = true;
        EXPECT_TRUE(h.LoadScene("LoadingScene"));
        h.Frame();
        queued = engine::SpriteWarmer::pending();
        RunToNextScene(h);
        // Whatever was queued must be used up by the time the target arrives, not carried into its
        // first frame.
        EXPECT_EQ(engine::SpriteWarmer::pending(), 0u);
        // The counters are read before and after the frame, so only the difference belongs to it.
        const long sprites = engine::Renderer::spritesRasterised(), texts = engine::Renderer::textsRendered();
        // Drawing is switched on for this one frame in both runs, since the baseline run would
        // otherwise draw nothing to count, and off again so that it does not leak into the next
        // run.
        engine::Renderer::SetDrawEveryFrame(true);
        h.Frame();
        engine::Renderer::SetDrawEveryFrame(false);
        return Made{engine::Renderer::spritesRasterised() - sprites, engine::Renderer::textsRendered() - texts};
    };
    for (const Case& c : {Case{"Tea Drinking Scene", false}, Case{"Selection Scene", false},
                          Case{"Selection Scene", true}}) {
        SCOPED_TRACE(std::string(c.target) + (c.feast ? " (feast)" : ""));
        size_t queued = 0;
        const Made cold = firstFrame(c, false, queued);
        EXPECT_EQ(queued, 0u);
        const Made warm = firstFrame(c, true, queued);
        EXPECT_GT(queued, 0u);
        // Keeps the comparison meaningful: with at least 6 sprites cold, the integer division
        // below still allows 1. A cold count of 12 would allow 2 when warm.
        EXPECT_GT(cold.sprites, 5);
        EXPECT_LE(warm.sprites, cold.sprites / 5) << "cold " << cold.sprites;
        EXPECT_LE(warm.texts, cold.texts / 2) << "cold " << cold.texts;
    }
}

}  // namespace
