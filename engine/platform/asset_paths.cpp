/*
 * Turns an extensionless asset name into the path of an existing file by trying each extension in
 * the root folder, then in the extra ones. The folders are process-wide state that the setters
 * replace, and nothing is cached, so a change takes effect at the next lookup.
 */
#include "engine/platform/asset_paths.h"

#include <filesystem>
#include <system_error>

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
    fs::path relative = fs::path(assetPath).lexically_normal();
    // Tested after normalizing, so "a/../b" passes as "b" while "a/../../x" has become "../x" and
    // is refused.
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) return {};
    auto in = [&](const std::string& dir) -> std::string {
        fs::path base = fs::path(dir) / relative;
        std::string why;  // an asset that cannot be looked up is missing, as its caller says
        for (const char* ext : extensions) {
            fs::path candidate = base;
            // Appends rather than replaces, so a dot in the name survives: "pan.v2" gives
            // "pan.v2.png".
            candidate += ext;
            if (IsFile(candidate.string(), why)) return candidate.string();
        }
        return {};
    };
    // Folder outranks extension: with .svg listed first, the root's "pan.png" still beats an extra
    // folder's "pan.svg".
    if (std::string found = in(Root()); !found.empty()) return found;
    for (const std::string& dir : Extras())
        if (std::string found = in(dir); !found.empty()) return found;
    return {};
}

bool AssetPaths::IsFile(const std::string& path, std::string& why) {
    why.clear();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return true;
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        why = ec.message();
    return false;
}

}  // namespace engine
