#pragma once

#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

#include <cstdint>
#include <map>
#include <tuple>

namespace engine {

// Turned and mirrored pictures for SDL's software renderer, kept made. That renderer turns
// the whole picture aside every time it copies it turned, even for a few pixels of it: a
// sparkle that keeps its angle, or a dumpling laid askew, is turned once here and then
// copied at its size, with the same pixels as turned on every copy.
class TurnedPictures {
public:
    // A made picture and where it goes: copied whole at its size to `at`, with the op's tint.
    struct Made {
        SDL_Texture* texture = nullptr;
        SDL_Rect at{};
    };

    TurnedPictures() = default;
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // Pictures are made on this renderer, which must be a software one; what was made for
    // another goes.
    void Bind(SDL_Renderer* renderer);
    void Clear();

    // The picture `src` of `texture` turned by `angle` degrees about the centre of `dst`
    // and mirrored by `flip`; made when it was asked for in an earlier frame too (a picture
    // turned once is copied turned as before). False when not made: copy it turned.
    // It draws on a target of its own: call it between draws, never inside one.
    bool Make(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip, Made& out);
    // The same, only when made already.
    bool Find(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip, Made& out);
    // Drops what went unused for a while, and the oldest past the budget.
    void EndFrame();

    size_t count() const { return made_.size(); }
    long madeSinceStart() const { return madeSinceStart_; }

    // What is kept at most, and for how many frames unused.
    static constexpr size_t kBudgetBytes = 16u << 20;
    static constexpr long kUnusedFrames = 30;

private:
    // What SDL's turn depends on: the picture, its part and size, the mirroring, and the
    // angle only as far as SDL keeps it (a sine and cosine in 16.16 and the rounded bounds),
    // so a sparkle whose angle wobbles in its last bits as it moves is the same picture.
    using Key = std::tuple<uint64_t, int, int, int, int, int, int, int, int, int, int, int, int, int, int>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Rect around{};  // from the top left of the copy's destination
        size_t bytes = 0;
        long used = 0;
    };
    static Key KeyOf(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip,
                     SDL_Rect& turned);
    bool Find(const Key& key, const SDL_Rect& dst, Made& out);
    void Drop(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer_ = nullptr;
    std::map<Key, Entry> made_;
    std::map<Key, long> asked_;  // not made yet: the frame it was first asked for
    size_t bytes_ = 0;
    long frame_ = 0;
    long madeSinceStart_ = 0;
};

}  // namespace engine
