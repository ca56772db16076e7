/*
 * Turns an extensionless asset path into an existing file by trying each extension under the main
 * root, then under the extra roots. Nothing is cached, so a changed root counts from the next
 * lookup.
 */
#include "engine/platform/asset_paths.h"

#include <filesystem>

namespace engine {

namespace {
std::string& Root() {
    static std::string root = "assets";
    return root;
}
std::vector<std::string>& Extras() {
    static std::vector<std::string> extras;
    return extras;
}
}  // namespace

void AssetPaths::SetExtraRoots(std::vector<std::string> dirs) {
    Extras() = std::move(dirs);
}

void AssetPaths::SetRoot(const std::string& dir) {
    Root() = dir;
}
const std::string& AssetPaths::root() {
    return Root();
}

std::string AssetPaths::Find(const std::string& assetPath, std::initializer_list<const char*> extensions) {
    namespace fs = std::filesystem;
    if (assetPath.empty()) return {};
    // Normalising comes before the check so that a climb hidden inside the path shows: "a/../../x"
    // becomes "../x" and is refused, while "a/../b" becomes "b" and passes.
    fs::path relative = fs::path(assetPath).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) return {};
    auto in = [&](const std::string& dir) -> std::string {
        fs::path base = fs::path(dir) / relative;
        std::error_code ec;
        for (const char* ext : extensions) {
            fs::path candidate = base;
            // Appended, not replaced, so a dot in the name survives: "v1.2" gives "v1.2.png".
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) return candidate.string();
        }
        return {};
    };
    if (std::string found = in(Root()); !found.empty()) return found;
    for (const std::string& dir : Extras())
        if (std::string found = in(dir); !found.empty()) return found;
    return {};
}

}  // namespace engine
