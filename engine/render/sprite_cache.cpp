#include "engine/render/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/sprite_info.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kLargest = 4096;
constexpr size_t kMaxEntries = 512;
constexpr size_t kMaxBytes = size_t(256) << 20;
// An upload not drawn for this many frames is let go: its texture may be gone.
constexpr long kUploadFrames = 120;

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

struct SpriteCache::State {
    struct Picture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        long used = 0;
        int version = 0;  // uploads only
    };
    SDL_Renderer* renderer = nullptr;
    std::map<std::pair<std::string, int>, Picture> files;  // by file and bucket
    std::map<uint64_t, Picture> uploads;                   // by texture serial
    std::map<std::string, std::string> fileOf;             // sprite path -> file ("" when none)
    std::set<std::string> reported;
    size_t bytes = 0;
    long frame = 1;

    void Drop(Picture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        bytes -= std::min(bytes, p.bytes);
        p = {};
    }

    void ReportOnce(const std::string& path, const std::string& message) {
        if (reported.insert(path).second) Log::Error(message);
    }

    SDL_Texture* Make(SDL_Surface* surface, size_t& outBytes) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        outBytes = size_t(surface->w) * surface->h * 4;
        return t;
    }
};

SpriteCache::SpriteCache() : s_(std::make_unique<State>()) {}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Bind(SDL_Renderer* renderer) {
    Clear();
    s_->renderer = renderer;
}

void SpriteCache::Clear() {
    for (auto& [k, p] : s_->files) s_->Drop(p);
    for (auto& [k, p] : s_->uploads) s_->Drop(p);
    s_->files.clear();
    s_->uploads.clear();
    s_->fileOf.clear();
    s_->reported.clear();
    s_->bytes = 0;
}

int SpriteCache::Bucket(float pixels) {
    if (!(pixels > 16)) return 16;
    const int n = int(std::ceil(std::min(pixels, float(kLargest))));
    int p = 16;
    while (p < n) p <<= 1;
    const int step = p / 8;
    return std::min((n + step - 1) / step * step, kLargest);
}

size_t SpriteCache::entries() const {
    return s_->files.size() + s_->uploads.size();
}

SDL_Texture* SpriteCache::File(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    State& s = *s_;
    if (!s.renderer) return nullptr;
    auto [where, fresh] = s.fileOf.try_emplace(sprite.path());
    if (fresh) where->second = SpriteInfo::FileOf(sprite);
    const std::string& file = where->second;
    if (file.empty()) {
        s.ReportOnce(sprite.path(), Str("sprite not found: ", sprite.path()));
        return nullptr;
    }
    const bool svg = EndsWith(file, ".svg");
    int bucket = 0;  // a PNG is drawn from its own pixels at any size
    if (svg) {
        Vec2 native;
        float longest = std::max(pixelWidth, pixelHeight);
        if (SpriteInfo::NativeSize(sprite, native) && native.x > 0 && native.y > 0)
            longest = std::max(native.x, native.y) * std::max(pixelWidth / native.x, pixelHeight / native.y);
        bucket = Bucket(longest);
    }
    auto [it, added] = s.files.try_emplace({file, bucket});
    State::Picture& pic = it->second;
    pic.used = s.frame;
    if (!added) return pic.texture;

    SDL_Surface* surface = nullptr;
    if (svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            // Fits the picture inside the square, keeping its shape: the long side is the bucket.
            surface = IMG_LoadSizedSVG_RW(rw, bucket, bucket);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    if (!surface) {
        s.ReportOnce(sprite.path(),
                     Str("sprite ", sprite.path(), ": cannot read ", file, ": ", IMG_GetError()));
        return nullptr;  // the empty entry stays, so the file is not read again every frame
    }
    pic.texture = s.Make(surface, pic.bytes);
    SDL_FreeSurface(surface);
    s.bytes += pic.bytes;
    return pic.texture;
}

SDL_Texture* SpriteCache::Upload(const Texture& texture) {
    State& s = *s_;
    if (!s.renderer || texture.width() <= 0 || texture.height() <= 0) return nullptr;
    auto [it, added] = s.uploads.try_emplace(texture.serial());
    State::Picture& pic = it->second;
    pic.used = s.frame;
    if (!added && pic.texture && pic.version == texture.version) return pic.texture;
    if (!pic.texture) {
        pic.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                        texture.width(), texture.height());
        if (!pic.texture) {
            Log::Error(Str("cannot upload a ", texture.width(), " x ", texture.height(),
                           " picture: ", SDL_GetError()));
            s.uploads.erase(it);
            return nullptr;
        }
        pic.bytes = size_t(texture.width()) * texture.height() * 4;
        s.bytes += pic.bytes;
    }
    SDL_UpdateTexture(pic.texture, nullptr, texture.rgb().data(), texture.width() * 3);
    pic.version = texture.version;
    return pic.texture;
}

void SpriteCache::EndFrame() {
    State& s = *s_;
    for (auto it = s.uploads.begin(); it != s.uploads.end();) {
        if (s.frame - it->second.used > kUploadFrames) {
            s.Drop(it->second);
            it = s.uploads.erase(it);
        } else {
            ++it;
        }
    }
    // Least recently drawn files go first; this frame's stay even over the bounds.
    while (s.files.size() > kMaxEntries || s.bytes > kMaxBytes) {
        auto oldest = std::min_element(s.files.begin(), s.files.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        if (oldest == s.files.end() || oldest->second.used == s.frame) break;
        s.Drop(oldest->second);
        s.files.erase(oldest);
    }
    ++s.frame;
}

}  // namespace engine
