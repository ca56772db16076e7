#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/assets.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// The renderer's pictures on its target: sprite files rasterised at about the size they are
// drawn, and in-memory textures uploaded. Bounded; what was not used for a while goes first.
class SpriteCache {
public:
    SpriteCache();
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Forgets every picture and draws on `renderer` from now on (a new target).
    void Bind(SDL_Renderer* renderer);
    void Clear();

    // The sprite's file as a picture at least `pixelWidth` x `pixelHeight`; null when the
    // sprite has no file or it cannot be read (logged once per path).
    SDL_Texture* File(const Sprite& sprite, float pixelWidth, float pixelHeight);
    // The texture's pixels, uploaded again when its version changes.
    SDL_Texture* Upload(const Texture& texture);
    // After a frame: drops uploads nobody drew lately and keeps the cache within its bounds.
    void EndFrame();

    // Rasterised sizes step in buckets so a growing tween does not rasterise every frame.
    static int Bucket(float pixels);
    size_t entries() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
