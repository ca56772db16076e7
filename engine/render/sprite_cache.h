#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/assets.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// The renderer's pictures on its target: sprite files rasterised at the size they are drawn,
// and in-memory textures uploaded. Bounded; what was not used for a while goes first.
class SpriteCache {
public:
    SpriteCache();
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Forgets every picture and draws on `renderer` from now on (a new target).
    void Bind(SDL_Renderer* renderer);
    void Clear();

    // The sprite's file as a picture of `pixelWidth` x `pixelHeight` (rounded), so it copies
    // without scaling; a PNG at its own size. Following motion (the window, which draws every
    // frame), a size that changes from frame to frame (a pop, a particle) is drawn from a
    // picture at least as big, and rasterised at its own size once it holds still for a few
    // frames. Null when
    // the sprite has no file or it cannot be read (logged once per path).
    SDL_Texture* File(const Sprite& sprite, float pixelWidth, float pixelHeight);
    // Rasterises an SVG sprite at that size now, ahead of its first draw; false when it was
    // there already or is no SVG.
    bool Warm(const Sprite& sprite, int pixelWidth, int pixelHeight);
    // A sprite the next frame draws, at its drawn size in pixels (as File takes it).
    struct Wanted {
        Sprite sprite;
        float width, height;
    };
    // Rasterises the SVG pictures among `wanted` not made yet side by side on a few threads,
    // ahead of a frame that would otherwise make them one after the other; how many it made.
    int Prepare(const std::vector<Wanted>& wanted);
    void SetFollowMotion(bool follow);
    // Pictures made from files since the start.
    long rasterised() const;
    // The texture's pixels, uploaded again when its version changes.
    SDL_Texture* Upload(const Texture& texture);
    // After a frame: drops uploads nobody drew lately and keeps the cache within its bounds.
    void EndFrame();

    // A size on the move is rasterised in buckets, so a growing tween does not rasterise
    // every frame.
    static int Bucket(float pixels);
    size_t entries() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
