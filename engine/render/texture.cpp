#include "engine/render/texture.h"

#include <map>

namespace engine {

namespace {
constexpr const char* kPrefix = "texture:";
std::map<std::string, std::weak_ptr<Texture>>& Made() {
    static std::map<std::string, std::weak_ptr<Texture>> m;
    return m;
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3, 0) {}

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
    if (!t) Made().erase(it);
    return t;
}

}  // namespace engine
