/*
 * Builds a scenes folder of links to the game's files, with the listed ones rewritten or left out.
 */
#include "tests/game/frame/broken_scenes.h"

#include <filesystem>
#include <fstream>

namespace game {

BrokenScenes::BrokenScenes(const Files& files) {
    namespace fs = std::filesystem;
    const fs::path scenes = fs::path(root_.path()) / "scenes";
    fs::remove(scenes);  // the link to the game's own folder
    fs::create_directory(scenes);
    // Listed names get no link, or the write below would go through it into the game's own file.
    for (const auto& entry : fs::directory_iterator(fs::path(PLATTERLY_ASSETS_DIR) / "scenes"))
        if (!files.count(entry.path().filename().string()))
            fs::create_symlink(entry.path(), scenes / entry.path().filename());
    for (const auto& [name, text] : files)
        if (text) std::ofstream(scenes / name) << *text;
}

}  // namespace game
