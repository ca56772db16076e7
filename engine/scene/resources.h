#pragma once

#include <string>

#include "engine/core/assets.h"

namespace engine {

// What the game loads by a resource path ("Sounds/Voice overs/3", "Prefabs/Music"): files
// under <assets>/resources, named without their extension.
class Resources {
public:
    static AudioClip Clip(const std::string& path);
    static Sprite Picture(const std::string& path);
    static Template Prefab(const std::string& path);
    // Whether a clip, picture or template file stands at the path.
    static bool Exists(const std::string& path);
};

}  // namespace engine
