/*
 * Finds a sprite's size without drawing it, from a live texture if the sprite has one, else from
 * the header text or bytes of its file. NativeSize keeps each file result by sprite path, failures
 * included, so a file is read once until the cache is cleared. The cache has no lock, so its
 * callers must stay on one thread.
 */
#include "engine/render/sprite_info.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// A function-local static is built on first use, so it is ready whatever order static initialisers
// run in.
std::map<std::string, std::optional<Vec2>>& Cache() {
    static std::map<std::string, std::optional<Vec2>> cache;
    return cache;
}

// The comma expression registers the hook during static initialisation; the bool exists only to
// make that happen.
const bool kResetHook = (World::AddResetHook([] { Cache().clear(); }), true);

// "120", "120px", "120.5" -> 120.5; units other than px are not sizes we draw by.
std::optional<float> ReadLength(const std::string& text) {
    std::smatch m;
    static const std::regex number(R"(^\s*([0-9]*\.?[0-9]+)\s*(px)?\s*$)");
    if (!std::regex_match(text, m, number)) return std::nullopt;
    return std::stof(m[1].str());
}

std::optional<Vec2> SvgSize(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    const auto open = svg.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const auto close = svg.find('>', open);
    const std::string tag = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    std::smatch w, h;
    // The leading \s keeps stroke-width from matching as width.
    static const std::regex width(R"(\swidth\s*=\s*["']([^"']*)["'])");
    static const std::regex height(R"(\sheight\s*=\s*["']([^"']*)["'])");
    if (!std::regex_search(tag, w, width) || !std::regex_search(tag, h, height)) return std::nullopt;
    const auto x = ReadLength(w[1].str());
    const auto y = ReadLength(h[1].str());
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

std::optional<Vec2> PngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return std::nullopt;
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    // After the 8-byte signature come the first chunk's length and type, 4 bytes each, so width
    // starts at 16 and height at 20, both big-endian: 00 00 01 00 reads as 256.
    return Vec2{float(be32(16)), float(be32(20))};
}

}  // namespace

std::string SpriteInfo::FileOf(const Sprite& sprite) {
    if (sprite.empty()) return {};
    return AssetPaths::Find(sprite.path(), {".svg", ".png"});
}

bool SpriteInfo::NativeSize(const Sprite& sprite, Vec2& size) {
    if (auto texture = Texture::FromSprite(sprite)) {
        size = {float(texture->width()), float(texture->height())};
        return true;
    }
    // A new entry starts as nullopt and stays so when reading fails, which later calls report as
    // false without touching the file.
    auto [it, fresh] = Cache().try_emplace(sprite.path());
    if (fresh) {
        const std::string file = FileOf(sprite);
        if (file.size() > 4 && file.substr(file.size() - 4) == ".svg") it->second = SvgSize(file);
        else if (!file.empty()) it->second = PngSize(file);
    }
    if (!it->second) return false;
    size = *it->second;
    return true;
}

void SpriteInfo::Clear() {
    Cache().clear();
}

}  // namespace engine
