#pragma once

#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/soft_blit.h"

namespace engine {

// Pictures stretched to the size they are drawn at, for SDL's software renderer, kept made.
// Where that renderer stretches a picture aside and then blends the stretched one (smoothly
// scaled, or one that runs off the target's edge), it stretches it anew on every copy; here
// the stretch is SDL's own, made once and then copied at its size, so a pulsing button whose
// sizes come round again, or a frame drawn whole twice, stretches nothing again.
class ScaledPictures {
public:
    ScaledPictures() = default;
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;

    // `src` of the texture's pixels stretched to w x h as SDL stretches it in `mode`; made
    // now when new. Null when it cannot be made.
    const SoftBlit::Pixels* Find(SDL_Texture* texture, const SoftBlit::Pixels& pixels, const SDL_Rect& src, int w,
                                 int h, SDL_ScaleMode mode);
    // Drops what went unused for a while, and the oldest past the budget.
    void EndFrame();
    void Clear();

    size_t count() const { return made_.size(); }
    long madeSinceStart() const { return madeSinceStart_; }

    // What is kept at most, and for how many frames unused: a pulse's sizes come round
    // again within a second or two.
    static constexpr size_t kBudgetBytes = 8u << 20;
    static constexpr long kUnusedFrames = 30;

private:
    using Key = std::tuple<uint64_t, int, int, int, int, int, int, int>;
    struct Entry {
        SDL_Surface* surface = nullptr;
        SoftBlit::Pixels pixels;
        long used = 0;
    };
    void Drop(std::map<Key, Entry>::iterator it);

    std::map<Key, Entry> made_;
    size_t bytes_ = 0;
    long frame_ = 0;
    long madeSinceStart_ = 0;
};

}  // namespace engine
