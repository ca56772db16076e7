/*
 * Runs the scene manager against fixture scenes on disk and checks what is loaded, in which order
 * objects come and go, and which errors are reported. Requests made with LoadScene wait for the
 * next World::Step, while LoadSceneNow swaps scenes inside the call and returns whether it worked.
 * World, manager and the SceneProbe log are shared by the whole process, so each fixture test
 * resets them first, and the log shows the order of wakes, updates and destroys. The parameterised
 * test at the end points the manager at temporary folders instead, to try out different build
 * lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

// One such step is enough to carry out a pending LoadScene.
constexpr double kFrame = 1.0 / 60;

class SceneManagerTest : public testing::Test {
protected:
    // The log is cleared after the reset, so entries that probes add while the old world goes away
    // do not reach the next test.
    void SetUp() override {
        World::Reset();
        SceneProbe::Events().clear();
        SceneManager::Configure(kFixtures, {kFixtures + "/bad"});
    }
};

TEST_F(SceneManagerTest, BuildListComesFromBuildJson) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::buildList(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(SceneManager::SceneNameAt(1), "Second");
    // Being loadable and being in the build list are separate: Kitchen has no index, yet
    // SceneExists finds it.
    EXPECT_EQ(SceneManager::BuildIndexOf("Kitchen"), -1);
    EXPECT_TRUE(SceneManager::SceneExists("Kitchen"));
    EXPECT_TRUE(SceneManager::SceneExists("Bad Ref")) << "extra folders hold scenes too";
    EXPECT_FALSE(SceneManager::SceneExists("Nope"));
}

TEST_F(SceneManagerTest, LoadByIndexAndByNameHappensAtTheEndOfTheFrame) {
    // No step is needed before the next check, because LoadSceneNow has already made First active.
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    World::Step(kFrame);  // Hall starts
    // Drops Hall's first entries, so the comparison below sees only the frame in which the scenes
    // change.
    SceneProbe::Events().clear();

    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "First") << "not before the frame ends";
    World::Step(kFrame);
    // The old scene still updates in that frame; it goes away before the new one wakes.
    EXPECT_EQ(SceneProbe::Events(), (std::vector<std::string>{"update Hall", "destroy Hall", "awake Yard"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);

    SceneManager::LoadScene("Kitchen");  // loadable by name without being in the build list
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Kitchen");
    // A scene loaded from outside the build list is active without an index, and -1 says so, as in
    // BuildIndexOf.
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(At("Yard"), nullptr);
}

// The second request replaces the first instead of queueing behind it. First is not even built for
// a moment: the log holds no "awake Hall".
TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    SceneManager::LoadScene("First");
    SceneManager::LoadScene("Second");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(SceneProbe::Events().front(), "awake Yard");
    EXPECT_EQ(std::count(SceneProbe::Events().begin(), SceneProbe::Events().end(), "awake Hall"), 0);
}

// The list has two scenes, so 0 and 1 are valid and 2 is the first index past the end. A refused
// request must leave nothing pending, which the step before the name check would bring to light.
TEST_F(SceneManagerTest, UnknownScenesAreErrorsAndChangeNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    // The fragment "scene" occurs in each of the five messages compared below.
    Log::ExpectError("scene");
    SceneManager::LoadScene("Nope");
    SceneManager::LoadScene(2);
    SceneManager::LoadScene(-1);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nope"));
    EXPECT_EQ(SceneManager::SceneNameAt(7), "");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    // The messages stand in call order. The fourth comes from LoadSceneNow, which also returns
    // false, and the last from SceneNameAt, which logs as well as returning an empty name.
    EXPECT_EQ(Log::Errors(),
              (std::vector<std::string>{"scene \"Nope\": no such scene",
                                        "scene build index 2: out of range (the build list has 2 scenes)",
                                        "scene build index -1: out of range (the build list has 2 scenes)",
                                        "scene \"Nope\": no such scene",
                                        "scene build index 7: out of range (the build list has 2 scenes)"}));
}

// Unlike "Nope", "Bad Ref" passes SceneExists, so the request names a real scene file and it is
// the load that fails. First must come through with its objects in place.
TEST_F(SceneManagerTest, ABrokenSceneLoadedLaterKeepsTheCurrentOne) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    Log::ExpectError("Bad Ref.json");
    SceneManager::LoadScene("Bad Ref");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    EXPECT_NE(ProbeAt("Hall"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST_F(SceneManagerTest, SurvivorsKeepTheirComponentsAcrossLoads) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    GameObject* keeper = GameObject::Create("Sound Player");
    auto* probe = keeper->AddComponent<SceneProbe>();
    probe->count = 9;
    // Points into First on purpose: Hall goes with its scene while the probe that refers to it
    // lives on.
    probe->other = At("Hall");
    World::DontDestroyOnLoad(keeper);
    Ref<SceneProbe> ref(probe);

    SceneManager::LoadScene("Second");
    World::Step(kFrame);
    SceneManager::LoadScene("Kitchen");
    World::Step(kFrame);

    // Must come before the lines that read through `probe`. Had the object been destroyed, the ref
    // would no longer match and the assertion would end the test before the raw pointer is used.
    ASSERT_EQ(ref.get(), probe);
    EXPECT_EQ(probe->count, 9);
    EXPECT_TRUE(probe->isActiveAndEnabled());
    EXPECT_EQ(probe->other.get(), nullptr) << "its ref into the old scene reads null";
    // The log is not cleared in this test, so a count of one covers both loads: the survivor was
    // not woken a second time.
    EXPECT_EQ(std::count(SceneProbe::Events().begin(), SceneProbe::Events().end(), "awake Sound Player"), 1);
    EXPECT_EQ(std::count(SceneProbe::Events().begin(), SceneProbe::Events().end(), "destroy Sound Player"),
              0);
    EXPECT_EQ(GameObject::Find("Sound Player"), keeper);
}

TEST_F(SceneManagerTest, ListenersHearEveryLoadAfterTheSceneWoke) {
    std::vector<std::string> heard;
    // The lookup takes any name but First to mean Yard, so only First and Second may be announced
    // while this listener is registered.
    int id = SceneManager::AddSceneLoadedListener([&](const std::string& name, int index) {
        heard.push_back(
            Str(name, " ", index, ProbeAt(name == "First" ? "Hall" : "Yard")->awoken() ? " awake" : ""));
    });
    SceneManager::LoadSceneNow("First");
    SceneManager::LoadScene(1);
    World::Step(kFrame);
    Log::ExpectError("Bad Ref.json");
    SceneManager::LoadSceneNow("Bad Ref");  // a failed load is not announced
    EXPECT_EQ(heard, (std::vector<std::string>{"First 0 awake", "Second 1 awake"}));

    SceneManager::RemoveSceneLoadedListener(id);
    SceneManager::LoadSceneNow("First");
    EXPECT_EQ(heard.size(), 2u);
}

// The leaving scene is still whole when its listeners hear of it; a failed load leaves it be.
TEST_F(SceneManagerTest, UnloadingListenersHearTheLeavingSceneBeforeItIsTornDown) {
    std::vector<std::string> heard;
    int id = SceneManager::AddSceneUnloadingListener([&](const std::string& name) {
        // The start scene has no Hall, so leaving it records the bare empty name. Leaving First
        // finds the probe still enabled and records "First whole".
        const SceneProbe* hall = ProbeAt("Hall");
        heard.push_back(Str(name, hall && hall->isActiveAndEnabled() ? " whole" : ""));
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    World::Step(kFrame);
    Log::ExpectError("Bad Ref.json");
    SceneManager::LoadSceneNow("Bad Ref");
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    SceneManager::LoadScene(1);
    World::Step(kFrame);
    // The first load leaves the world's empty start scene.
    EXPECT_EQ(heard, (std::vector<std::string>{"", "First whole"}));
    // With the listener removed, leaving Second adds no third entry.
    SceneManager::RemoveSceneUnloadingListener(id);
    SceneManager::LoadSceneNow("First");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SceneManagerTest, ResetDropsAPendingLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    SceneManager::LoadScene("Second");
    // The reset comes between request and step, so the step finds nothing to load and the active
    // scene stays the nameless empty one.
    World::Reset();
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    // And a new request after the reset still runs.
    SceneManager::LoadScene("Second");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

// One build.json to try and its outcome. `error` is a fragment to look for, not the full message,
// since the message may also hold the temporary path.
struct BuildFile {
    const char* name;
    const char* text;  // null: no build.json
    int count;
    const char* error;  // null: none
};

class SceneManagerBuildFiles : public testing::TestWithParam<BuildFile> {};

TEST_P(SceneManagerBuildFiles, ReadOrReport) {
    World::Reset();
    const BuildFile& p = GetParam();
    auto dir = std::filesystem::path(testing::TempDir()) / Str("scene_build_", p.name);
    // Clears leftovers of a run that stopped before its own clean-up at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Only.json") << R"({ "objects": [] })";
    if (p.text) std::ofstream(dir / "scenes" / "build.json") << p.text;
    if (p.error) Log::ExpectError(p.error);

    std::vector<std::string> warnings;
    // The sink refers to a local vector, so it is taken out right after Configure, before an
    // assertion can leave the function.
    Log::SetSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Warning) warnings.push_back(m);
    });

    SceneManager::Configure(dir.string());
    Log::SetSink({});

    // Only a missing list is worth a warning, and it names where the list was looked for.
    ASSERT_EQ(warnings.size(), p.text ? 0u : 1u);
    if (!p.text) {
        EXPECT_NE(warnings[0].find((dir / "scenes" / "build.json").string()), std::string::npos)
            << warnings[0];
    }
    // GhostScene expects 2: a listed name without a file is reported but keeps its place, so the
    // indexes of the others do not shift.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), p.count);
    EXPECT_EQ(Log::ErrorCount(), p.error ? 1 : 0);
    if (p.error && Log::ErrorCount() == 1) {
        EXPECT_NE(Log::Errors()[0].find(p.error), std::string::npos) << Log::Errors()[0];
    }
    std::filesystem::remove_all(dir);
}

// Broken lacks its closing brackets and fails to parse; WrongShape is valid JSON with the wrong
// key. The names become part of the test names, where gtest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, SceneManagerBuildFiles,
    testing::Values(BuildFile{"Missing", nullptr, 0, nullptr},
                    BuildFile{"Good", R"({ "scenes": ["Only"] })", 1, nullptr},
                    BuildFile{"Broken", R"({ "scenes": ["Only" )", 0, "build.json: line 1:"},
                    BuildFile{"WrongShape", R"({ "scene": ["Only"] })", 0, "build.json: expects"},
                    BuildFile{"GhostScene", R"({ "scenes": ["Only", "Ghost"] })", 2,
                              "build.json: \"Ghost\": no such scene file"}),
    [](const testing::TestParamInfo<BuildFile>& info) { return std::string(info.param.name); });

}  // namespace
