#include "engine/platform/asset_paths.h"

#include <filesystem>

namespace engine {

namespace {
std::string& Root() {
    static std::string root = "assets";
    return root;
}
}  // namespace

void AssetPaths::SetRoot(const std::string& dir) {
    Root() = dir;
}
const std::string& AssetPaths::root() {
    return Root();
}

std::string AssetPaths::Find(const std::string& assetPath, std::initializer_list<const char*> extensions) {
    namespace fs = std::filesystem;
    if (assetPath.empty()) return {};
    fs::path relative = fs::path(assetPath).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) return {};
    fs::path base = fs::path(Root()) / relative;
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace engine
