// The templates stations place: each builds on its own without an error, with the parts that
// the stations and their overrides reach by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "tests/support/harness.h"

namespace {

struct StationTemplate {
    const char* path;
    // Each is looked up from the root, with a slash for each level down; an empty list leaves only
    // the build itself checked.
    std::vector<std::string> parts;  // paths below the root
    // Null skips the picture check; otherwise each listed part must hold an Image with this path.
    const char* sprite;              // every part's picture, when they share one
};

class StationTemplates : public testing::TestWithParam<StationTemplate> {};

TEST_P(StationTemplates, BuildWithTheirParts) {
    support::Harness h;
    ASSERT_TRUE(h.LoadScene("Frame Lab"));
    const StationTemplate& t = GetParam();
    engine::GameObject* root = engine::SceneLoader::BuildTemplate(t.path);
    ASSERT_TRUE(root) << t.path;
    for (const std::string& part : t.parts) {
        engine::Transform* found = root->transform()->Find(part);
        // Ends this template's test at the first missing part, since the lines below go through
        // the pointer; the other rows still run as tests of their own.
        ASSERT_TRUE(found) << t.path << " has no " << part;
        if (!t.sprite) continue;
        auto* image = found->gameObject()->GetComponent<engine::Image>();
        ASSERT_TRUE(image) << part;
        EXPECT_EQ(image->sprite.path(), t.sprite) << part;
    }
}

// Both tests read this table: each row becomes one BuildWithTheirParts run, and the folder test
// looks for its paths here.
const StationTemplate kTemplates[] = {
    {"Prefabs/Station/Item", {"Shadow", "Image"}, nullptr},
    {"Prefabs/Station/Water Bubbles", {"Bubble 1", "Bubble 5"}, "sprites/fx/bubble_1"},
    {"Prefabs/Station/Oil Bubbles", {"Bubble 1", "Bubble 2", "Bubble 3", "Bubble 4", "Bubble 5"},
     "sprites/fx/oil_bubble_1"},
    {"Prefabs/Station/Stove", {}, nullptr},
    {"Prefabs/Station/Progress Bar", {}, nullptr},
    {"Prefabs/Station/Stirring Bar", {"Bar Window/Filler", "Filler Item"}, nullptr},
    {"Prefabs/Station/Smoke", {}, nullptr},
    {"Prefabs/Station/Kitchen Backdrop", {}, nullptr},
    {"Prefabs/Station/Water Jug", {"Shadow", "Image", "Water Stream"}, nullptr},
    {"Prefabs/Station/Spice Shelf", {"Salt/Sprinkle", "Pepper/Sprinkle", "Soya Sauce/Pour"}, nullptr},
    {"Prefabs/Station/Eat Now", {"Eat Now Text"}, nullptr},
};
INSTANTIATE_TEST_SUITE_P(All, StationTemplates, testing::ValuesIn(kTemplates),
                         [](const testing::TestParamInfo<StationTemplate>& info) {
                             // GoogleTest allows no spaces in a test name and needs each to be
                             // unique, so "Prefabs/Station/Water Bubbles" becomes WaterBubbles;
                             // two paths with the same last part would clash.
                             std::string name = std::filesystem::path(info.param.path).filename().string();
                             std::erase(name, ' ');
                             return name;
                         });

// Every template in the folder is in the table above, so a new one is tried too.
TEST(StationTemplateFolder, EveryTemplateIsTried) {
    const auto folder = std::filesystem::path(PLATTERLY_ASSETS_DIR) / "resources/Prefabs/Station";
    // Visits the folder's own entries without going into subfolders; a missing folder throws,
    // which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The stem drops the file extension, which the table's paths do not have either.
        const std::string path = "Prefabs/Station/" + entry.path().stem().string();
        bool listed = false;
        for (const StationTemplate& t : kTemplates) listed = listed || path == t.path;
        EXPECT_TRUE(listed) << path << " is not tried by StationTemplates";
    }
}

}  // namespace
