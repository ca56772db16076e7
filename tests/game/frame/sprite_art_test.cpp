// What the game's pictures may use: SDL_image's SVG reader draws a dashed stroke with stray
// streaks across the picture, and differently from run to run, so dashes are drawn as
// separate strokes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SpriteArt, NoPictureUsesADashedStroke) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PLATTERLY_ASSETS_DIR))) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        EXPECT_EQ(text.str().find("stroke-dasharray"), std::string::npos)
            << fs::relative(entry.path(), PLATTERLY_ASSETS_DIR) << " draws a dashed stroke";
    }
    EXPECT_GT(pictures, 100) << "the pictures are no longer where this test looks";
}

}  // namespace
