/*
 * Checks how MultiRes and MultiResolutionScript fit an object's scale, rect size or position to
 * the screen. Most tests build a sleeping object, fill in the component's fields, wake it and
 * compare the transform with worked-out numbers. MultiRes is read straight after the wake,
 * MultiResolutionScript after one world step. One test goes through a scene file written to a
 * temporary directory instead. The expected numbers hold for a 1280 x 720 screen, and the world
 * and the screen size are shared by the whole process, so the fixture sets both before and after
 * each of its tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "game/components/multi_res.h"
#include "game/components/multi_resolution_script.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Screen;
using engine::Vec3;
using engine::World;
using game::MultiRes;
using game::MultiResolutionScript;

class MultiResTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetSize(1280, 720);
    }
    // One test leaves the screen at 2340 x 1080, so the size is put back here for tests that don't
    // use this fixture.
    void TearDown() override {
        World::Reset();
        Screen::SetSize(1280, 720);
    }
    // Set up asleep, so the fields are in place before it wakes.
    template <typename T>
    T* Make(GameObject*& go) {
        // The caller gets the object through `go` and must activate it; until then the component
        // has done nothing. The 100 x 40 rect gives the Rect cases a size to multiply.
        go = GameObject::Create("Adapted");
        go->SetActive(false);
        go->transform()->MakeRect();
        go->transform()->SetSizeDelta({100, 40});
        return go->AddComponent<T>();
    }
};

// The z is compared too, because a component that scales leaves z at 0 while an untouched object
// keeps 1. Failures don't stop the test, so `what` tells which case they belong to.
void ExpectScale(const GameObject* go, Vec3 want, const std::string& what) {
    const Vec3 s = go->transform()->localScale();
    EXPECT_NEAR(s.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(s.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(s.z, want.z, 1e-3f) << what;
}

// On 1280 x 720 against 640 x 960 the axis factors of a unit scale are 2 and 0.75.
TEST_F(MultiResTest, CombinesTheAxisFactorsByType) {
    // From the factors 2 and 0.75, Min and Max use one of them on both axes, Average gives (2 +
    // 0.75) / 2 = 1.375, and Stretch keeps each axis its own.
    const struct {
        MultiRes::Types type;
        float x, y;
    } cases[] = {{MultiRes::Types::Min, 0.75f, 0.75f},
                 {MultiRes::Types::Max, 2, 2},
                 {MultiRes::Types::Average, 1.375f, 1.375f},
                 {MultiRes::Types::Stretch, 2, 0.75f}};
    for (const auto& c : cases) {
        for (auto part : {MultiRes::MultiResComponent::Scale, MultiRes::MultiResComponent::Rect}) {
            GameObject* go = nullptr;
            MultiRes* m = Make<MultiRes>(go);
            m->type = c.type;
            m->mrComponent = part;
            go->SetActive(true);
            const std::string what = engine::Str("type ", int(c.type), " part ", int(part));
            if (part == MultiRes::MultiResComponent::Scale) {
                ExpectScale(go, {c.x, c.y, 0}, what);
                EXPECT_EQ(go->transform()->sizeDelta(), (engine::Vec2{100, 40})) << what;
            } else {
                // The size takes the factors; the scale only lent them.
                EXPECT_NEAR(go->transform()->sizeDelta().x, 100 * c.x, 1e-3f) << what;
                EXPECT_NEAR(go->transform()->sizeDelta().y, 40 * c.y, 1e-3f) << what;
                ExpectScale(go, {1, 1, 1}, what);
            }
        }
    }
    // The static helpers apply one axis factor to a plain number: 3 × 2 = 6 and 4 × 0.75 = 3.
    EXPECT_FLOAT_EQ(MultiRes::GetMultiResX(3), 6);
    EXPECT_FLOAT_EQ(MultiRes::GetMultiResY(4), 3);
}

// In a scene file "type" names the component, so its own `type` goes in "fields".
TEST(MultiResSceneTest, EveryWayToCombineCanBeSetFromASceneFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::path(testing::TempDir()) / ("multi_res_scene-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // "Min" sets no type, so it also pins the default. `mrComponent` is given once beside "type"
    // and once inside "fields", and both places must work.
    std::ofstream(dir / "Multi Res Lab.json") << R"({ "objects": [
        { "name": "Min", "components": [ { "type": "MultiRes" } ] },
        { "name": "Max", "components": [ { "type": "MultiRes", "fields": { "type": "Max" } } ] },
        { "name": "Average", "components": [ { "type": "MultiRes", "fields": { "type": "Average" } } ] },
        { "name": "Stretch", "components": [ { "type": "MultiRes", "mrComponent": "Scale", "fields": { "type": "Stretch" } } ] },
        { "name": "Stretched Rect", "rect": { "sizeDelta": [100, 40] },
          "components": [ { "type": "MultiRes", "fields": { "type": "Stretch", "mrComponent": "Rect" } } ] }
    ] })";
    engine::DriveOptions options;
    options.sceneDirs = {dir.string()};
    {
        // The inner block ends the harness before the directory it loads from is removed.
        support::Harness game(options);
        ASSERT_TRUE(game.LoadScene("Multi Res Lab"));
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
        // On 1280 x 720 against 640 x 960 the axis factors of a unit scale are 2 and 0.75.
        ExpectScale(game.Find("Min"), {0.75f, 0.75f, 0}, "Min");
        ExpectScale(game.Find("Max"), {2, 2, 0}, "Max");
        ExpectScale(game.Find("Average"), {1.375f, 1.375f, 0}, "Average");
        ExpectScale(game.Find("Stretch"), {2, 0.75f, 0}, "Stretch");
        // Stretch on the rect gives 100 × 2 = 200 and 40 × 0.75 = 30.
        EXPECT_EQ(game.Find("Stretched Rect")->transform()->sizeDelta(), (engine::Vec2{200, 30}));
    }
    fs::remove_all(dir);
}

TEST_F(MultiResTest, ActsOnceFromTheScaleItWokeWith) {
    GameObject* go = nullptr;
    MultiRes* m = Make<MultiRes>(go);
    m->type = MultiRes::Types::Max;
    go->transform()->SetLocalScale({0.5f, 0.5f, 1});
    go->SetActive(true);
    // Max of 0.5 × 2 = 1 and 0.5 × 0.75 = 0.375 is 1.
    ExpectScale(go, {1, 1, 0}, "woke at half scale");
    Screen::SetSize(2340, 1080);
    World::Step(1.0 / 60);
    // Working it out again at 2340 x 1080 would give 0.5 × 2340 / 640 = 1.828, so an unchanged 1
    // shows the resize was ignored.
    ExpectScale(go, {1, 1, 0}, "a resize later");
}

TEST_F(MultiResTest, ARectPartWithoutARectIsNamed) {
    GameObject* go = GameObject::Create("Plain");
    go->SetActive(false);
    auto* m = go->AddComponent<MultiRes>();
    m->mrComponent = MultiRes::MultiResComponent::Rect;
    // The expectation has to be in place before the wake, which is when the error is logged.
    engine::Log::ExpectError("MultiRes on \"Plain\": mrComponent is Rect but it has no rect");
    go->SetActive(true);
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    engine::Log::Reset();
}

// On 1280 x 720 the ratio to 768:1024 is (1280 × 1024) / (720 × 768) = 2.370; a unit scale
// gives 2.370 and 0.422.
TEST_F(MultiResTest, TheScaleStepCombinesByTheFirstFlagSet) {
    // Each row leaves the later flags set, so the order is stretch, max, min, average. The average
    // is (2.370 + 0.422) / 2 = 1.396, and with no flag the scale isn't touched, z included.
    const struct {
        const char* name;
        bool stretch, max, min, avg;
        Vec3 scale;
    } cases[] = {
        {"stretch", true, true, true, true, {2.370f, 0.422f, 0}},
        {"max", false, true, true, true, {2.370f, 2.370f, 0}},
        {"min", false, false, true, true, {0.422f, 0.422f, 0}},
        {"average", false, false, false, true, {1.396f, 1.396f, 0}},
        {"none", false, false, false, false, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        World::Reset();
        GameObject* go = nullptr;
        auto* m = Make<MultiResolutionScript>(go);
        m->multiResScale = true;
        m->multiResStretch = c.stretch;
        m->multiResMaxRatio = c.max;
        m->multiResMinRatio = c.min;
        m->multiResAvgRatio = c.avg;
        go->SetActive(true);
        World::Step(1.0 / 60);
        ExpectScale(go, c.scale, c.name);
        // The aspect terms are written even when no flag is set: 1280 × 1024 = 1310720 and 720 ×
        // 768 = 552960.
        EXPECT_FLOAT_EQ(m->designAspectX, 1280 * 1024) << c.name;
        EXPECT_FLOAT_EQ(m->designAspectY, 720 * 768) << c.name;
    }
}

// The offset from the camera is multiplied by r in x and divided by r in y. With r = 2, (5, 4)
// seen from (1, 2) goes to (9, 3); z stays 3 whatever the camera's depth.
TEST_F(MultiResTest, ThePositionStepMovesAboutTheCamera) {
    GameObject* camera = GameObject::Create("HUD Camera");
    camera->transform()->SetPosition({1, 2, -10});
    const struct {
        const char* name;
        bool scale;
        float aspectX, aspectY;
        engine::Vec2 want;
    } cases[] = {
        // With the scale step off the scene's terms stand: r = 2.
        {"the scene's aspect", false, 4, 2, {1 + (5 - 1) * 2.0f, 2 + (4 - 2) / 2.0f}},
        // With it on, the screen's: r = 2.370.
        {"the screen's aspect", true, 4, 2, {1 + 4 * 2.37037f, 2 + 2 / 2.37037f}},
    };
    // The world isn't reset between cases, since both need the same camera.
    for (const auto& c : cases) {
        GameObject* go = nullptr;
        auto* m = Make<MultiResolutionScript>(go);
        m->multiResScale = c.scale;
        m->multiResPosition = true;
        m->designAspectX = c.aspectX;
        m->designAspectY = c.aspectY;
        m->HUDCamera = camera->transform();
        go->transform()->SetLocalPosition({5, 4, 3});
        go->SetActive(true);
        World::Step(1.0 / 60);
        const Vec3 p = go->transform()->localPosition();
        EXPECT_NEAR(p.x, c.want.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, c.want.y, 1e-3f) << c.name;
        EXPECT_NEAR(p.z, 3, 1e-3f) << c.name;
    }
}

TEST_F(MultiResTest, NoAspectToMoveByIsNamedAndMovesNothing) {
    GameObject* go = nullptr;
    auto* m = Make<MultiResolutionScript>(go);
    m->multiResPosition = true;  // and no aspect set in the scene
    go->transform()->SetLocalPosition({5, 4, 0});
    engine::Log::ExpectError("make no aspect to move by");
    go->SetActive(true);
    World::Step(1.0 / 60);
    EXPECT_EQ(go->transform()->localPosition(), (Vec3{5, 4, 0}));
    // No camera is set either, yet the missing aspect must be the only error logged.
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    engine::Log::Reset();
}

}  // namespace
