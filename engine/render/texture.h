#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

// A picture in memory, 24-bit RGB, rows from the top: a screen capture, or what a raw image shows.
class Texture {
public:
    Texture(int width, int height);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<uint8_t>& rgb() { return rgb_; }
    const std::vector<uint8_t>& rgb() const { return rgb_; }
    // Bumped by whoever changes the pixels, so a renderer knows to upload them again.
    int version = 0;
    // Unique to this texture's pixels for the life of the process, so a renderer's upload
    // never outlives the texture it came from even when a new one reuses the address.
    uint64_t serial() const { return serial_; }

    // A sprite that shows this texture while someone holds the texture (a snapshot keeps its own).
    static Sprite MakeSprite(std::shared_ptr<Texture> texture);
    // The texture behind a sprite made by MakeSprite; null for a sprite from a file.
    static std::shared_ptr<Texture> FromSprite(const Sprite& sprite);

private:
    int width_;
    int height_;
    std::vector<uint8_t> rgb_;
    uint64_t serial_;
};

}  // namespace engine
