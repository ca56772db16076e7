#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace engine {

// What is known of a sprite without drawing it: where its file is and its native size.
class SpriteInfo {
public:
    // The SVG's (or PNG's) file for a sprite path, or empty when there is none.
    static std::string FileOf(const Sprite& sprite);
    // The native size in UI units: an SVG's width and height, a PNG's pixels, a texture's
    // pixels. False (and `size` untouched) for a sprite with no file or no readable size.
    static bool NativeSize(const Sprite& sprite, Vec2& size);
    // Forgets cached sizes (the asset root changed).
    static void Clear();
};

}  // namespace engine
