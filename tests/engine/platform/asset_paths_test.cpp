/*
 * Checks how an asset name without its ending is turned into a file path, over the game's root and
 * the extra roots behind it. Two temporary folders hold partly the same names, so the path that
 * comes back shows which root was used.
 */
#include "engine/platform/asset_paths.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/temp_dir.h"

namespace {

using engine::AssetPaths;
using platform_test::TempDir;

// The game's assets with a test's own folder behind them.
struct AssetPathsTest : testing::Test {
    // Only sprites/both lies in both folders, to show which one wins; each other file exists in
    // one.
    void SetUp() override {
        oldRoot = AssetPaths::root();
        game.Write("sprites/both.svg", "<svg/>");
        game.Write("sprites/game.png", "png");
        extra.Write("sprites/both.svg", "<svg/>");
        extra.Write("resources/Fixture/1.svg", "<svg/>");
        AssetPaths::SetRoot(game.path());
        AssetPaths::SetExtraRoots({extra.path()});
    }
    // The roots are static, so they must be put back for later tests.
    void TearDown() override {
        AssetPaths::SetRoot(oldRoot);
        AssetPaths::SetExtraRoots({});
    }
    std::string oldRoot;
    TempDir game, extra;
};

TEST_F(AssetPathsTest, AnExtraRootFillsInWhatTheGameLacksAndNeverOverridesIt) {
    struct Case {
        const char* asset;
        std::string found;
    } cases[] = {
        {"sprites/both", game / "sprites/both.svg"},
        {"sprites/game", game / "sprites/game.png"},
        {"resources/Fixture/1", extra / "resources/Fixture/1.svg"},
        {"resources/Fixture/2", ""},
        // Climbing out of a root finds nothing in the extra one either.
        {"../sprites/both", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetPaths::Find(c.asset, {".svg", ".png"}), c.found) << c.asset;

    // Setting the extra roots replaces the earlier list and does not add to it.
    AssetPaths::SetExtraRoots({});
    EXPECT_EQ(AssetPaths::Find("resources/Fixture/1", {".svg"}), "") << "dropped with the next set";
}

// A name the system cannot look up is no file, and says why; a plain missing file says nothing.
TEST_F(AssetPathsTest, IsFileNeverThrowsAndNamesWhatTheSystemAnswered) {
    // 300 characters exceed the 255 bytes that common Linux file systems allow for one name.
    const std::string tooLong(300, 'x');
    const struct {
        std::string path;
        bool file;
        std::string why;
    } cases[] = {
        {game / "sprites/both.svg", true, ""},
        {game / "sprites/none.svg", false, ""},
        {game / "sprites", false, ""},
        {game / "sprites/both.svg/inside", false, ""},
        {game / tooLong, false, "File name too long"},
    };
    for (const auto& c : cases) {
        // Starting with text shows that IsFile clears the reason when it has none to give.
        std::string why = "stale";
        EXPECT_EQ(AssetPaths::IsFile(c.path, why), c.file) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    EXPECT_EQ(AssetPaths::Find("sprites/" + tooLong, {".svg"}), "");
}

}  // namespace
