/*
 * Builds a throwaway assets folder of symbolic links to the real entries, with a rewritten
 * config.json beside them, and hands out drive options that point at it.
 */
#include "tests/support/asset_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace support {

namespace fs = std::filesystem;

AssetRoot::AssetRoot(const std::vector<std::pair<std::string, std::string>>& settings) {
    std::string pattern = (fs::temp_directory_path() / "platterly-assets-XXXXXX").string();
    // mkdtemp overwrites the Xs in place, so pattern holds the real folder name only after this
    // call.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    path_ = pattern;
    for (const auto& entry : fs::directory_iterator(PLATTERLY_ASSETS_DIR))
        if (entry.path().filename() != "config.json")
            fs::create_symlink(entry.path(), fs::path(path_) / entry.path().filename());
    auto config =
        nlohmann::json::parse(std::ifstream(fs::path(PLATTERLY_ASSETS_DIR) / "config.json"), nullptr, true, true);
    // The value is parsed, not stored as text: "false" becomes a JSON boolean.
    for (const auto& [key, json] : settings) config[key] = nlohmann::json::parse(json);
    std::ofstream(fs::path(path_) / "config.json") << config.dump(2);
}

AssetRoot::~AssetRoot() {
    std::error_code ec;
    // remove_all deletes the links without following them, so the game's own assets stay.
    fs::remove_all(path_, ec);
}

engine::DriveOptions AssetRoot::options() const {
    engine::DriveOptions options;
    options.assetsDir = path_;
    return options;
}

}  // namespace support
