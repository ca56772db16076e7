/*
 * Holds pixels in memory and lets a sprite refer to them through a made-up path. A static map
 * leads from path to texture but holds it weakly, so it does not keep one alive.
 */
#include "engine/render/texture.h"

#include <map>

namespace engine {

namespace {
constexpr const char* kPrefix = "texture:";
std::map<std::string, std::weak_ptr<Texture>>& Made() {
    static std::map<std::string, std::weak_ptr<Texture>> m;
    return m;
}
uint64_t NextSerial() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(width),
      height_(height),
      rgb_(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 3, 0),
      serial_(NextSerial()) {}

// A copy has its own pixels that may change apart, so it takes a new serial.
Texture::Texture(const Texture& other)
    : version(other.version),
      width_(other.width_),
      height_(other.height_),
      rgb_(other.rgb_),
      serial_(NextSerial()) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    version = other.version;
    width_ = other.width_;
    height_ = other.height_;
    rgb_ = other.rgb_;
    serial_ = NextSerial();
    return *this;
}

Sprite Texture::MakeSprite(std::shared_ptr<Texture> texture) {
    static long next = 1;
    std::string path = kPrefix + std::to_string(next++);
    Made()[path] = texture;
    return Sprite(path);
}

std::shared_ptr<Texture> Texture::FromSprite(const Sprite& sprite) {
    auto it = Made().find(sprite.path());
    if (it == Made().end()) return nullptr;
    auto t = it->second.lock();
    // The texture is gone, so its path is forgotten; entries are cleared only when looked up.
    if (!t) Made().erase(it);
    return t;
}

}  // namespace engine
