/*
 * Loads scene files from the fixtures and checks the objects they build, or the exact errors they
 * log. The good scene, "Kitchen", is read anew by each test that uses it and looked at from one
 * side: fields, transforms, wake order, events and templates. The broken scenes are loaded on top
 * of a good one, which must stay in place untouched. Probes record what happens to them in a list
 * that all of them share, so the fixture empties it before every test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

// Gives each test an empty world and the fixture folders to load from, so no test depends on what
// another one loaded.
class SceneLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The list belongs to the class and outlives the world, so it is emptied separately, and
        // after the reset so that nothing the reset may add is left in it.
        SceneProbe::Events().clear();
        SceneManager::Configure(kFixtures, {kFixtures + "/bad"});
    }
};

// Reads back one field of each kind from the probe on the canvas: plain values, vectors, enums,
// assets, lists and refs. The button's probe shows the enabled flag and fields given in a nested
// object.
TEST_F(SceneLoaderTest, GoodSceneSetsEveryKindOfField) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Kitchen"));
    SceneProbe* canvas = ProbeAt("Canvas");
    SceneProbe* button = ProbeAt("Canvas/Stove/Power Button");
    ASSERT_TRUE(canvas && button);

    EXPECT_TRUE(canvas->flag);
    EXPECT_EQ(canvas->count, 3);
    EXPECT_FLOAT_EQ(canvas->speed, 0.5f);
    EXPECT_EQ(canvas->label, "hi");
    EXPECT_EQ(canvas->offset, Vec2(1, 2));
    EXPECT_EQ(canvas->axis, Vec3(1, 2, 0));
    EXPECT_EQ(canvas->tint.ToHex(), "#FF000080");
    EXPECT_EQ(canvas->mood, Mood::Happy);
    EXPECT_EQ(canvas->sprite.path(), "ui/stove");
    EXPECT_EQ(canvas->clip.path(), "sounds/click");
    EXPECT_EQ(canvas->prefab.path(), "Prefabs/Badge");
    EXPECT_EQ(canvas->numbers, (std::vector<int>{1, 2, 3}));
    // Refs to objects built later in the file, and the field's type picks the component.
    EXPECT_EQ(canvas->other.get(), At("Canvas/Stove"));
    // Both refs lead into the Stove branch, but "other" holds an object and "peer" holds a
    // component, so the second is compared with the button's probe.
    EXPECT_EQ(canvas->peer.get(), button);
    EXPECT_EQ(canvas->spot.get(), At("Canvas")->transform());
    // A ref that leads nowhere keeps its place in the list: the size is 2 although only the first
    // entry points to anything.
    ASSERT_EQ(canvas->friends.size(), 2u);
    EXPECT_EQ(canvas->friends[0].get(), button);
    EXPECT_EQ(canvas->friends[1].get(), nullptr);
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->count, 7) << "given in the entry's \"fields\"";
}

TEST_F(SceneLoaderTest, GoodSceneSetsRectsTransformsAndFlags) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Kitchen"));
    Transform* stove = At("Canvas/Stove")->transform();
    ASSERT_TRUE(stove->isRect());
    EXPECT_EQ(At("Canvas/Stove")->tag(), "Hot");
    EXPECT_EQ(stove->anchorMin(), Vec2(0, 0));
    EXPECT_EQ(stove->anchorMax(), Vec2(1, 1));
    EXPECT_EQ(stove->pivot(), Vec2(0, 1));
    EXPECT_EQ(stove->anchoredPosition(), Vec2(10, 20));
    EXPECT_EQ(stove->sizeDelta(), Vec2(-20, -40));
    // The depth is read from localPosition, as the anchored position has only two numbers.
    EXPECT_FLOAT_EQ(stove->localPosition().z, 2);
    EXPECT_FLOAT_EQ(stove->localEulerAngles().z, 90);
    EXPECT_EQ(stove->localScale(), Vec3(2, 2, 1));
    // A rect without a position sits on its anchor.
    EXPECT_EQ(At("Canvas")->transform()->anchoredPosition(), Vec2(0, 0));
    // Being a rect is not inherited: the button lies under the Stove, which is one, and still has
    // a plain transform.
    EXPECT_FALSE(At("Canvas/Stove/Power Button")->transform()->isRect());

    GameObject* world = At("World");
    ASSERT_TRUE(world);
    // An inactive object is built in full and can be found by its path; only its own flag is off.
    EXPECT_FALSE(world->activeSelf());
    EXPECT_FALSE(world->transform()->isRect());
    EXPECT_EQ(world->transform()->localPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(world->transform()->localEulerAngles().z, 45);
    EXPECT_EQ(world->transform()->localScale(), Vec3(2, 3, 1));
}

// Waking goes depth first and parents before children, so the button deep under the Stove comes
// before Main Frame, the Stove's sibling. The probes also note what they saw at that moment, which
// shows whether loading was complete before the first one woke.
TEST_F(SceneLoaderTest, ObjectsWakeInHierarchyOrderAfterEveryFieldIsSet) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Kitchen"));
    // The button's probe is disabled but still wakes; Settings is inactive, so Music does not.
    EXPECT_EQ(SceneProbe::Events(),
              (std::vector<std::string>{"awake Canvas", "awake Canvas/Stove/Power Button",
                                        "awake Canvas/Main Frame", "awake Canvas/Main Frame/Badge",
                                        "awake Canvas/Main Frame/Sticker"}));
    SceneProbe* canvas = ProbeAt("Canvas");
    // The count from the file, not a default, was already there in Awake.
    EXPECT_EQ(canvas->countAtAwake, 3);
    // The canvas wakes first, yet its ref to the button already led somewhere. All objects must
    // therefore be built and all refs resolved before anything wakes.
    EXPECT_EQ(canvas->peerAtAwake, ProbeAt("Canvas/Stove/Power Button"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Kitchen");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
}

// Fires the two events by hand and looks at what their targets recorded. It covers calls without
// an argument, with the event's own argument, with a bound value and with an object.
TEST_F(SceneLoaderTest, EventsCallTheirTargets) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Kitchen"));
    SceneProbe* canvas = ProbeAt("Canvas");
    SceneProbe* button = ProbeAt("Canvas/Stove/Power Button");
    canvas->picked.Invoke(4);  // "Add" takes the event's own argument
    EXPECT_EQ(button->added, 4);
    canvas->clicked.Invoke();
    EXPECT_EQ(button->hits, 1);
    EXPECT_FALSE(At("Canvas/Stove")->activeSelf());  // GameObject.SetActive with its bound false
    EXPECT_EQ(button->pointed, canvas);              // an object argument given by path
}

// Follows one placed template, with another template nested in it, through three layers of values:
// the template's own, those the outer template gives the inner one, and those the scene gives
// last. Where a path starts depends on who wrote it, the template or the scene.
TEST_F(SceneLoaderTest, TemplatesPlaceWithOverridesAndTheirOwnRefs) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Kitchen"));
    GameObject* frame = At("Canvas/Main Frame");
    ASSERT_TRUE(frame) << "the placement renames the template root";
    SceneProbe* frameProbe = frame->GetComponent<SceneProbe>();
    SceneProbe* music = ProbeAt("Canvas/Main Frame/Settings/Music");
    SceneProbe* badge = ProbeAt("Canvas/Main Frame/Badge");
    ASSERT_TRUE(frameProbe && music && badge);

    // The placement's rect changes only what it gives.
    EXPECT_EQ(frame->transform()->anchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(frame->transform()->sizeDelta(), Vec2(100, 50));
    // "@" paths inside a template start at its root.
    EXPECT_EQ(frameProbe->peer.get(), music);
    EXPECT_EQ(frameProbe->spot.get(), frame->transform());
    EXPECT_EQ(music->peer.get(), frameProbe);
    // The scene's overrides: a field, a scene ref, and an object switched off.
    EXPECT_EQ(music->label, "off");
    // This ref was written by the scene, so its path starts at the scene's root and can reach the
    // Stove, which lies outside the template.
    EXPECT_EQ(music->other.get(), At("Canvas/Stove"));
    EXPECT_FALSE(At("Canvas/Main Frame/Settings")->activeSelf());
    // A template placed inside a template, overridden by the outer template.
    EXPECT_EQ(badge->count, 42);
    // Given to the badge by the outer template, so it can reach Music, which is not part of the
    // badge's own template.
    EXPECT_EQ(badge->peer.get(), music);
    EXPECT_EQ(badge->spot.get(), badge->transform());
    EXPECT_EQ(badge->other.get(), nullptr) << "the scene cleared the template's ref";
    // An override may move and size a part of the template; what it does not give stays.
    Transform* musicRect = music->transform();
    EXPECT_EQ(musicRect->anchoredPosition(), Vec2(30, 40));
    EXPECT_EQ(musicRect->sizeDelta(), Vec2(8, 9));
    // A placement's own children come after the template's parts, their refs read from the scene.
    Transform* frameRect = frame->transform();
    // Guards the next line, which would ask for child -1 if there were none.
    ASSERT_GT(frameRect->childCount(), 0);
    GameObject* sticker = frameRect->GetChild(frameRect->childCount() - 1)->gameObject();
    EXPECT_EQ(sticker->name(), "Sticker");
    SceneProbe* stickerProbe = sticker->GetComponent<SceneProbe>();
    ASSERT_TRUE(stickerProbe);
    // The sticker belongs to the scene but may point at a part the template brought in, so the
    // template's parts must exist before its refs are resolved.
    EXPECT_EQ(stickerProbe->peer.get(), music);
    EXPECT_EQ(stickerProbe->other.get(), At("Canvas/Stove"));
    // A required field the placement sets anew still counts as set.
    auto* needy = At("Canvas/Needy") ? At("Canvas/Needy")->GetComponent<SceneNeedy>() : nullptr;
    ASSERT_TRUE(needy);
    EXPECT_EQ(needy->stove.get(), At("Canvas/Stove"));
}

// One broken scene and the error it must log. The scene name is the file name without its ending,
// and the test's name is made from it as well.
struct BadFile {
    const char* scene;
    const char* error;  // the whole line, or its start when it ends in "…"
};

// Shares the set-up of the plain tests and runs once for each BadFile listed below.
class SceneLoaderErrors : public SceneLoaderTest, public testing::WithParamInterface<BadFile> {};

// A failed load must change nothing. It runs against a good scene already in place, so the test
// can tell a scene that was kept from one that was torn down or half replaced.
TEST_P(SceneLoaderErrors, LogOneLineAndKeepTheCurrentScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    // Kept to compare addresses after the failed load: a scene built again would bring another
    // probe.
    SceneProbe* hall = ProbeAt("Hall");
    ASSERT_TRUE(hall);
    // Loading "First" woke its own probes; without this their entries would be taken for those of
    // the broken file.
    SceneProbe::Events().clear();
    // Errors are announced before the load that logs them; the wording is checked below.
    Log::ExpectError("");

    EXPECT_FALSE(SceneManager::LoadSceneNow(GetParam().scene));

    // One mistake must give one line, with no further errors following from it. Stopping here also
    // guards the read of the first entry.
    ASSERT_EQ(Log::Errors().size(), 1u);
    std::string want = GetParam().error;
    const std::string& got = Log::Errors()[0];
    if (want.size() > 3 && want.compare(want.size() - 3, 3, "…") == 0) {
        want.resize(want.size() - 3);
        EXPECT_EQ(got.substr(0, want.size()), want) << got;
    } else {
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    EXPECT_EQ(ProbeAt("Hall"), hall);
    // The old scene must also still be running, not merely be in memory.
    EXPECT_TRUE(hall->isActiveAndEnabled());
    // Nothing of the broken file woke, and the current scene was not torn down.
    EXPECT_TRUE(SceneProbe::Events().empty());
}

// A line names the file, the object's path in it, then the component and field, then the problem.
// The file is the one that holds the mistake: "Error In Template" is loaded by its scene name but
// reported for Prefabs/Broken.json. The range cases use 3.5e+38 because the largest float is about
// 3.4e+38, so the number fits a double but not the field. Changing a message in the loader means
// changing it here too.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, SceneLoaderErrors,
    testing::Values(
        BadFile{"Unknown Type", "Unknown Type.json: Canvas/Stove: unknown component type \"SceneProb\""},
        BadFile{"Unknown Field", "Unknown Field.json: Canvas/Stove: SceneProbe.cont: no such field"},
        BadFile{"Unknown Key", "Unknown Key.json: Canvas: unknown key \"childs\""},
        BadFile{"Bad Value", "Bad Value.json: Canvas: SceneProbe.speed: expects a number, got \"abc\""},
        BadFile{"Bad List Element",
                "Bad List Element.json: Canvas: SceneProbe.numbers[1]: expects an integer, got 2.5"},
        BadFile{"Bad Enum",
                "Bad Enum.json: Canvas: SceneProbe.mood: expects one of Calm, Happy, Angry, got \"Sad\""},
        BadFile{"Bad Ref",
                "Bad Ref.json: Canvas: SceneProbe.other: Ref \"@Canvas/Nope\": no object at that path"},
        BadFile{"Ref Lacks Component",
                "Ref Lacks Component.json: Canvas: SceneProbe.peer: Ref \"@Stove\": the object has no "
                "SceneProbe"},
        BadFile{"Bad Method",
                "Bad Method.json: Canvas: SceneProbe.clicked[0]: no component of \"@Canvas\" has an "
                "operation \"Hitt\""},
        BadFile{"Bad Arg",
                "Bad Arg.json: Canvas: SceneProbe.clicked[0]: SceneProbe.Add: expects int, got string \"x\""},
        BadFile{
            "Missing Arg",
            "Missing Arg.json: Canvas: SceneProbe.clicked[0]: SceneProbe.Add takes int; give it an \"arg\""},
        BadFile{"Bad Json", "Bad Json.json: line 4: syntax error…"},
        BadFile{"Missing Template",
                "Missing Template.json: Canvas/Frame: template \"Prefabs/Nope\": no such file"},
        BadFile{"Bad Override",
                "Bad Override.json: Canvas/Sealed: overrides: \"Settings/Nope\": no object at that path "
                "below the "
                "template root"},
        BadFile{"Template Loop",
                "Prefabs/Loop.json: Loop/Loop: template \"Prefabs/Loop\" places itself (Prefabs/Loop -> "
                "Prefabs/Loop)"},
        BadFile{"Error In Template", "Prefabs/Broken.json: Broken: SceneProbe.nope: no such field"},
        BadFile{"Missing Required",
                "Missing Required.json: Canvas/Stove: SceneNeedy.stove: required, and not set"},
        BadFile{"Empty Required List",
                "Empty Required List.json: Canvas/Stove: SceneNeedy.frames: required, and not set"},
        BadFile{"Missing Inherited Required",
                "Missing Inherited Required.json: Canvas: SceneNeedier.spare: required, and not set"},
        BadFile{"Required Overridden Away",
                "Required Overridden Away.json: Canvas/Needy: SceneNeedy.stove: required, and not set"},
        BadFile{"Missing Template Field",
                "Missing Template Field.json: Canvas: SceneProbe.prefab: template \"Prefabs/Gone\": no such "
                "file"},
        // A name longer than the system takes for a file is a missing template, not the end.
        BadFile{"Template Name Too Long",
                "Template Name Too Long.json: Canvas/Frame: template "
                "\"Prefabs/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"...: no such "
                "file (File name too long)"},
        BadFile{"Template Field Name Too Long",
                "Template Field Name Too Long.json: Canvas: SceneProbe.prefab: template "
                "\"Prefabs/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"...: no such file (File name too long)"},
        // Numbers no field can hold: beyond a double, or read as a float's infinity.
        BadFile{"Number Out Of Range",
                "Number Out Of Range.json: World: transform.position: expects [x, y, z], got [1e400 (out of "
                "range),0,0]"},
        BadFile{
            "Float Out Of Range",
            "Float Out Of Range.json: Canvas: SceneProbe.speed: expects a number, got 3.5e+38, beyond the "
            "range of a float"},
        BadFile{"Float Out Of Range In A Vector",
                "Float Out Of Range In A Vector.json: Canvas: SceneProbe.axis: expects [x, y, z], got "
                "[0,-3.5e+38,0], beyond the range of a float"},
        BadFile{
            "Float Arg Out Of Range",
            "Float Arg Out Of Range.json: Canvas: SceneProbe.clicked[0]: SceneProbe.Add: \"arg\" expects a "
            "number, got 3.5e+38, beyond the range of a float"},
        BadFile{"Bad Fields", "Bad Fields.json: Canvas: SceneProbe: \"fields\" expects an object, got [1]"},
        BadFile{
            "Field Given Twice",
            "Field Given Twice.json: Canvas: SceneProbe.count: given both beside \"fields\" and in it; give "
            "it once"}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so the spaces are
        // dropped: "Bad Json" becomes "BadJson". Names must also differ, so two scenes may not be
        // told apart by spaces alone.
        std::string name;
        for (const char* c = info.param.scene; *c; ++c)
            if (*c != ' ') name += *c;
        return name;
    });

// Loading does not stop at the first wrong field. Both mistakes on the canvas are logged, count
// before label, and the load still fails as a whole.
TEST_F(SceneLoaderTest, EveryErrorOfAFileIsReported) {
    Log::ExpectError("Two Errors.json");
    EXPECT_FALSE(SceneManager::LoadSceneNow("Two Errors"));
    // The whole list is compared, so a third error or another order fails as well.
    EXPECT_EQ(Log::Errors(), (std::vector<std::string>{
                                 "Two Errors.json: Canvas: SceneProbe.count: expects an integer, got true",
                                 "Two Errors.json: Canvas: SceneProbe.label: expects a string, got 4"}));
}

}  // namespace
