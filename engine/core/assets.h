#pragma once

#include <string>

namespace engine {

// A picture, a sound or an object template, named by its asset path. What it points at
// is loaded by the room that uses it (render, audio, scene) and cached by path.
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // The last part of the path: "kitchen/sauce_pan" -> "sauce_pan".
    std::string name() const;
    bool empty() const { return path_.empty(); }
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const AssetHandle& o) const { return path_ == o.path_; }

private:
    std::string path_;
};

class Sprite : public AssetHandle {
    using AssetHandle::AssetHandle;
};
class AudioClip : public AssetHandle {
    using AssetHandle::AssetHandle;
};
// An object template under assets/resources ("Prefabs/Music").
class Template : public AssetHandle {
    using AssetHandle::AssetHandle;
};

}  // namespace engine
