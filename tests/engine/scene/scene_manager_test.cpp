#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

// One step of this length stands for one frame. The literal is 1.0 because 1 / 60 in integers
// would be 0.
constexpr double kFrame = 1.0 / 60;

class SceneManagerTest : public testing::Test {
protected:
    // The event list is static and outlives a test. It is cleared after the reset, so an event
    // caused by tearing down the last test's objects is dropped as well.
    void SetUp() override {
        World::Reset();
        SceneProbe::Events().clear();
        // The second argument lists extra folders, which hold scene files directly: "Bad Ref.json"
        // lies in "/bad" itself, with no "scenes" folder between.
        SceneManager::Configure(kFixtures, {kFixtures + "/bad"});
    }
};

// Being in the build list and having a file are separate things: "Kitchen" can be loaded by name
// yet has no index, which reads as -1.
TEST_F(SceneManagerTest, BuildListComesFromBuildJson) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::buildList(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(SceneManager::SceneNameAt(1), "Second");
    EXPECT_EQ(SceneManager::BuildIndexOf("Kitchen"), -1);
    EXPECT_TRUE(SceneManager::SceneExists("Kitchen"));
    EXPECT_TRUE(SceneManager::SceneExists("Bad Ref")) << "extra folders hold scenes too";
    EXPECT_FALSE(SceneManager::SceneExists("Nope"));
}

TEST_F(SceneManagerTest, LoadByIndexAndByNameHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    World::Step(kFrame);  // Hall starts
    // The comparison below is exact, so the events of loading and starting "First" have to go, or
    // "awake Hall" would lead the list.
    SceneProbe::Events().clear();

    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "First") << "not before the frame ends";
    // Yard only wakes in this step. The exact match also fails if the new scene gets an update
    // before the step returns.
    World::Step(kFrame);
    // The old scene still updates in that frame; it goes away before the new one wakes.
    EXPECT_EQ(SceneProbe::Events(), (std::vector<std::string>{"update Hall", "destroy Hall", "awake Yard"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);

    SceneManager::LoadScene("Kitchen");  // loadable by name without being in the build list
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Kitchen");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    // Yard belongs to "Second", so finding nothing shows that a load replaces the scene instead of
    // adding to it.
    EXPECT_EQ(At("Yard"), nullptr);
}

// A pending load behaves as one slot, not a queue: "Second" overwrites "First", so Hall never
// wakes, not even for a moment.
TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    SceneManager::LoadScene("First");
    SceneManager::LoadScene("Second");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(SceneProbe::Events().front(), "awake Yard");
    EXPECT_EQ(std::count(SceneProbe::Events().begin(), SceneProbe::Events().end(), "awake Hall"), 0);
}

TEST_F(SceneManagerTest, UnknownScenesAreErrorsAndChangeNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    Log::ExpectError("scene");
    SceneManager::LoadScene("Nope");
    // With two scenes listed the valid indexes are 0 and 1, so 2 is the first one past the end.
    SceneManager::LoadScene(2);
    SceneManager::LoadScene(-1);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nope"));
    EXPECT_EQ(SceneManager::SceneNameAt(7), "");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    // The order shows when errors are raised. The three LoadScene errors stand before those of
    // LoadSceneNow and SceneNameAt, which both ran before the step, so a bad request is reported
    // inside the call and not at the end of the frame.
    EXPECT_EQ(Log::Errors(),
              (std::vector<std::string>{"scene \"Nope\": no such scene (no file \"Nope.json\")",
                                        "scene build index 2: out of range (the build list has 2 scenes)",
                                        "scene build index -1: out of range (the build list has 2 scenes)",
                                        "scene \"Nope\": no such scene (no file \"Nope.json\")",
                                        "scene build index 7: out of range (the build list has 2 scenes)"}));
}

// Unlike an unknown name, this scene has a file and fails on its contents. Hall must still be
// found afterwards, so the current scene may not be torn down until the new one is known to load.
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
    // The value differs from the field's default of 0, so a component rebuilt during a load would
    // be noticed.
    probe->count = 9;
    probe->other = At("Hall");
    World::DontDestroyOnLoad(keeper);
    Ref<SceneProbe> ref(probe);

    // Two loads in a row, so that surviving the first one is not enough.
    SceneManager::LoadScene("Second");
    World::Step(kFrame);
    SceneManager::LoadScene("Kitchen");
    World::Step(kFrame);

    // Asserted before probe is used: if the component had been destroyed, the raw pointer would
    // dangle and the lines below would read freed memory.
    ASSERT_EQ(ref.get(), probe);
    EXPECT_EQ(probe->count, 9);
    EXPECT_TRUE(probe->isActiveAndEnabled());
    EXPECT_EQ(probe->other.get(), nullptr) << "its ref into the old scene reads null";
    EXPECT_EQ(std::count(SceneProbe::Events().begin(), SceneProbe::Events().end(), "awake Sound Player"), 1);
    EXPECT_EQ(std::count(SceneProbe::Events().begin(), SceneProbe::Events().end(), "destroy Sound Player"),
              0);
    EXPECT_EQ(GameObject::Find("Sound Player"), keeper);
}

TEST_F(SceneManagerTest, ListenersHearEveryLoadAfterTheSceneWoke) {
    std::vector<std::string> heard;
    // The listener looks up an object of the new scene and asks whether it has woken. " awake" in
    // the text therefore proves that Awake ran before the announcement, for the immediate load and
    // for the one at the end of a frame.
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
    // Hall exists only in "First", so " whole" is added only if that scene's objects are still
    // alive and enabled during the call. On the very first load there is no Hall and the scene
    // name is empty, which gives "".
    int id = SceneManager::AddSceneUnloadingListener([&](const std::string& name) {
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
    SceneManager::RemoveSceneUnloadingListener(id);
    SceneManager::LoadSceneNow("First");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SceneManagerTest, ResetDropsAPendingLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    SceneManager::LoadScene("Second");
    World::Reset();
    World::Step(kFrame);
    // The reset world has a scene without a name. "Second" here would mean that the request had
    // outlived the reset.
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    // And a new request after the reset still runs.
    SceneManager::LoadScene("Second");
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

// Past what the system takes for a file name: no such scene, said by name, never thrown.
TEST_F(SceneManagerTest, ANameTooLongForAFileIsNoScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    // Common file systems allow 255 bytes for one name, so 300 characters are too many even before
    // ".json" is added.
    const std::string name(300, 'a');
    EXPECT_FALSE(SceneManager::SceneExists(name));
    EXPECT_EQ(SceneManager::FileOf(name), "");
    Log::ExpectError("scene \"aaaa");
    SceneManager::LoadScene(name);
    // This replaces the request above and brings its own fallback, which is why the step ends in
    // "Second" although the name itself can never load.
    SceneManager::LoadScene(name, "Second");
    EXPECT_FALSE(SceneManager::LoadSceneNow(name));
    World::Step(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second") << "the fallback stands in";
    for (const std::string& e : Log::Errors()) {
        EXPECT_NE(e.find("too long"), std::string::npos) << e;
        EXPECT_LT(e.size(), 200u) << "the name is cut: " << e;
    }
}

// A scene that cannot load has its stand-in loaded in its place, by either kind of load; each
// scene is tried once, so stand-ins in a circle end with the current scene kept.
TEST_F(SceneManagerTest, AStandInLoadsForASceneThatCannot) {
    // One row of the table: standIns are pairs of a scene and its replacement, lands is the scene
    // active afterwards, and said holds fragments to be found in the errors, in the same order.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> standIns;
        const char* load;
        const char* last;  // the caller's own fallback
        bool now;
        const char* lands;
        std::vector<std::string> said;  // one error each, in order
    };
    const std::string badFile = kFixtures + "/bad/Bad Ref.json";
    const std::string badRef = "Bad Ref.json: Canvas: SceneProbe.other";
    const std::string nopeToKitchen =
        "scene \"Nope\": no such scene (no file \"Nope.json\"); loading \"Kitchen\" instead";
    const Case cases[] = {
        {"missing", {{"Nope", "Second"}}, "Nope", "", false, "Second",
         {"scene \"Nope\": no such scene (no file \"Nope.json\"); loading \"Second\" instead"}},
        {"broken", {{"Bad Ref", "Second"}}, "Bad Ref", "", false, "Second",
         {badRef, "scene \"Bad Ref\": " + badFile + " did not load; loading \"Second\" instead"}},
        {"broken, at once", {{"Bad Ref", "Second"}}, "Bad Ref", "", true, "Second",
         {badRef, "did not load; loading \"Second\" instead"}},
        {"a chain", {{"Bad Ref", "Nope"}, {"Nope", "Kitchen"}}, "Bad Ref", "", false, "Kitchen",
         {badRef, "loading \"Nope\" instead", nopeToKitchen}},
        {"the caller's after the stand-ins", {{"Bad Ref", "Nope"}}, "Bad Ref", "Kitchen", false, "Kitchen",
         {badRef, "loading \"Nope\" instead", nopeToKitchen}},
        {"a circle", {{"Bad Ref", "Nope"}, {"Nope", "Bad Ref"}}, "Bad Ref", "", false, "First",
         {badRef, "loading \"Nope\" instead", "scene \"Nope\": no such scene"}},
        {"an empty answer", {{"Nope", ""}}, "Nope", "", false, "First", {"scene \"Nope\": no such scene"}},
        {"a scene that loads", {{"Second", "Kitchen"}}, "Second", "", false, "Second", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        // Errors are counted for each case, so those of the case before must not remain.
        Log::Reset();
        ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
        // The name is copied into the lambda through an init-capture, since C++17 does not let a
        // structured binding be captured directly.
        for (const auto& [name, standIn] : c.standIns)
            SceneManager::SetFallback(name, [standIn = standIn] { return standIn; });
        Log::ExpectError("scene");
        if (c.now) {
            EXPECT_TRUE(SceneManager::LoadSceneNow(c.load));
        } else {
            SceneManager::LoadScene(c.load, c.last);
            World::Step(kFrame);
        }
        for (const auto& [name, standIn] : c.standIns) SceneManager::SetFallback(name, {});
        EXPECT_EQ(SceneManager::activeSceneName(), c.lands);
        // Asserted, because the loop below indexes the errors by the length of said.
        ASSERT_EQ(Log::Errors().size(), c.said.size()) << testing::PrintToString(Log::Errors());
        for (size_t i = 0; i < c.said.size(); ++i)
            EXPECT_NE(Log::Errors()[i].find(c.said[i]), std::string::npos) << Log::Errors()[i];
    }
}

// The stand-in is asked when the load happens, not when it is asked for.
TEST_F(SceneManagerTest, AStandInFollowsWhatHoldsWhenTheLoadHappens) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    std::string target = "Second";
    SceneManager::SetFallback("Nope", [&] { return target; });
    Log::ExpectError("scene \"Nope\"");
    SceneManager::LoadScene("Nope");
    target = "Kitchen";
    World::Step(kFrame);
    SceneManager::SetFallback("Nope", {});
    EXPECT_EQ(SceneManager::activeSceneName(), "Kitchen");
}

// One build.json and what it should lead to. The name becomes both the test's name and part of its
// folder, so it has to be unique and made of letters, digits or underscores.
struct BuildFile {
    const char* name;
    std::string text;  // empty: no build.json
    std::vector<std::string> builtIn;
    std::vector<std::string> list;      // the build list it gives
    std::vector<std::string> errors;    // one error each, in order
    std::vector<std::string> warnings;  // likewise
};

class SceneManagerBuildFiles : public testing::TestWithParam<BuildFile> {};

// Every message names the file; a file that gives no scene leaves the built-in order.
TEST_P(SceneManagerBuildFiles, ReadOrReport) {
    World::Reset();
    const BuildFile& p = GetParam();
    auto dir = std::filesystem::path(testing::TempDir()) / Str("scene_build_", p.name);
    // A run that was cut short may have left the folder behind, and an old build.json would spoil
    // the cases that need none.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // Only and Other are the two scenes with a file. Ghost, used in the cases, never has one.
    std::ofstream(dir / "scenes" / "Only.json") << R"({ "objects": [] })";
    std::ofstream(dir / "scenes" / "Other.json") << R"({ "objects": [] })";
    if (!p.text.empty()) std::ofstream(dir / "scenes" / "build.json") << p.text;
    Log::ExpectError("build.json");

    std::vector<std::string> warnings;
    // Errors can be read back from the log, while warnings are gathered here through a sink. It
    // refers to a local vector, so it is taken out again before the test ends.
    Log::SetSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Warning) warnings.push_back(m);
    });
    // The built-in list is shared by the process. It is set before Configure, which makes use of
    // it, and put back straight afterwards so that other tests find the program's own.
    const std::vector<std::string> programs = SceneManager::builtInBuildList();
    SceneManager::SetBuiltInBuildList(p.builtIn);
    SceneManager::Configure(dir.string());
    SceneManager::SetBuiltInBuildList(programs);
    Log::SetSink({});

    EXPECT_EQ(SceneManager::buildList(), p.list);
    const std::string file = (dir / "scenes" / "build.json").string();
    // The sizes must agree before the texts are compared pairwise. The ASSERT leaves only this
    // lambda, so the warnings are still checked when the errors do not match.
    auto match = [&](const std::vector<std::string>& said, const std::vector<std::string>& meant) {
        ASSERT_EQ(said.size(), meant.size()) << testing::PrintToString(said);
        for (size_t i = 0; i < said.size(); ++i) {
            EXPECT_NE(said[i].find(meant[i]), std::string::npos) << said[i];
            EXPECT_NE(said[i].find(file), std::string::npos) << said[i];
        }
    };
    match(Log::Errors(), p.errors);
    match(warnings, p.warnings);
    std::filesystem::remove_all(dir);
}

// The built-in order is filtered by what exists: Ghost drops out and the rest keep their order,
// leaving kHere. That is why the message counts 2 scenes and not 3.
const std::vector<std::string> kBuiltIn = {"Other", "Ghost", "Only"};
const std::vector<std::string> kHere = {"Other", "Only"};
const char* kInstead = "the built-in order of scenes is used instead (2 scenes)";

// A missing file is only a warning when there is no usable built-in order, and "BuiltInNotHere"
// shows that a list whose scenes all lack files counts as none. With a usable one it becomes an
// error that names the replacement. A file giving at least one real scene wins over the built-in
// order, even if other entries are dropped: "GhostScene" ends with just Only.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, SceneManagerBuildFiles,
    testing::Values(
        BuildFile{"Missing", "", {}, {}, {}, {"no build list at"}},
        BuildFile{"MissingWithBuiltIn", "", kBuiltIn, kHere, {Str("no such file; ", kInstead)}, {}},
        BuildFile{"BuiltInNotHere", "", {"Ghost"}, {}, {}, {"no build list at"}},
        BuildFile{"Good", R"({ "scenes": ["Only"] })", kBuiltIn, {"Only"}, {}, {}},
        BuildFile{"Broken", R"({ "scenes": ["Only" )", {}, {}, {"build.json: line 1:"}, {}},
        BuildFile{"BrokenWithBuiltIn", R"({ "scenes": ["Only" )", kBuiltIn, kHere, {"line 1:"}, {}},
        BuildFile{"WrongShape", R"({ "scene": ["Only"] })", kBuiltIn, kHere,
                  {Str("build.json: expects { \"scenes\": [\"Name\", ...] }; ", kInstead)},
                  {"unknown key \"scene\""}},
        BuildFile{"NotAnObject", R"(["Only"])", kBuiltIn, kHere, {"expects"}, {}},
        BuildFile{"Empty", R"({ "scenes": [] })", kBuiltIn, kHere,
                  {Str("lists no scene that has a file; ", kInstead)}, {}},
        BuildFile{"GhostScene", R"({ "scenes": ["Only", "Ghost"] })", kBuiltIn, {"Only"},
                  {"\"Ghost\": no such scene file"}, {}},
        BuildFile{"OnlyGhosts", R"({ "scenes": ["Ghost"] })", kBuiltIn, kHere,
                  {"\"Ghost\": no such scene file", kInstead}, {}},
        BuildFile{"NotAName", R"({ "scenes": [3, "Only"] })", {}, {"Only"}, {"expects scene names, got 3"},
                  {}},
        BuildFile{"NameTooLongForAFile",
                  Str(R"({ "scenes": ["Only", ")", std::string(300, 'a'), R"("] })"), {}, {"Only"},
                  {"no such scene file (looking for its file: File name too long)"}, {}},
        BuildFile{"UnknownKey", R"({ "scenes": ["Only"], "sceens": ["Other"] })", {}, {"Only"}, {},
                  {"unknown key \"sceens\" is left unread"}},
        BuildFile{"KeyTwice", R"({ "scenes": ["Other"], "scenes": ["Only"] })", {}, {"Only"}, {},
                  {"key \"scenes\" is given more than once; the last is read"}},
        BuildFile{"SceneTwice", R"({ "scenes": ["Only", "Other", "Only"] })", {}, {"Only", "Other"}, {},
                  {"\"Only\" is listed more than once; only the first counts"}}),
    [](const testing::TestParamInfo<BuildFile>& info) { return std::string(info.param.name); });

}  // namespace
