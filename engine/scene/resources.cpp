#include "engine/scene/resources.h"

#include "engine/platform/asset_paths.h"

namespace engine {

namespace {
std::string Under(const std::string& path) {
    return "resources/" + path;
}
}  // namespace

AudioClip Resources::Clip(const std::string& path) {
    return AudioClip(Under(path));
}

Sprite Resources::Picture(const std::string& path) {
    return Sprite(Under(path));
}

// Templates are named from the resources folder already; the loader puts them under it.
Template Resources::Prefab(const std::string& path) {
    return Template(path);
}

bool Resources::Exists(const std::string& path) {
    // A resource path names something inside the resources folder, never beside it.
    if (path.empty() || path.front() == '/' || path == ".." || path.starts_with("../") ||
        path.find("/../") != std::string::npos || path.ends_with("/.."))
        return false;
    return !AssetPaths::Find(Under(path), {".ogg", ".wav", ".svg", ".png", ".json"}).empty();
}

}  // namespace engine
