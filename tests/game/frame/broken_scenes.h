#pragma once

#include <map>
#include <optional>
#include <string>

#include "tests/support/asset_root.h"

namespace game {

// The game's assets with files of the scenes folder (by file name: "build.json",
// "LoadingScene.json") replaced by the text given, or gone where none is. Removed afterwards.
class BrokenScenes {
public:
    using Files = std::map<std::string, std::optional<std::string>>;
    explicit BrokenScenes(const Files& files);
    engine::DriveOptions options() const { return root_.options(); }

private:
    support::AssetRoot root_{{}};
};

// Text a scene file or the build list breaks off in.
inline constexpr const char* kCutOff = "{ \"objects\": [ { \"name\": ";

}  // namespace game
