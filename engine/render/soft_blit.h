#pragma once

#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

namespace engine {

// Copies of pictures at their size onto the surface of SDL's software renderer, with the
// very bytes SDL's own blit for the case gives: the same sums, four pixels at a time, where
// SDL works a pixel at a time (and its tinted copies through generic per-pixel code). Only
// the cases the game draws are done here; the rest are left to SDL.
class SoftBlit {
public:
    // Whether the renderer is SDL's software one, whose textures are surfaces it can read.
    static bool Software(SDL_Renderer* renderer);
    // A texture of the surface as SDL_CreateTextureFromSurface makes it, except that on a
    // software renderer a picture in a format Copy reads can be read back (locked) by it.
    static SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface);
    // Makes a readable copy of a texture drawn on (a render target) in the same format, with
    // the default blend mode and no tint, and destroys the one given; the one given when it
    // cannot.
    static SDL_Texture* Readable(SDL_Renderer* renderer, SDL_Texture* texture);

    // Pixels in memory, rows `pitch` bytes apart.
    struct Pixels {
        void* data = nullptr;
        int pitch = 0;
        int w = 0, h = 0;
        Uint32 format = 0;
    };
    // The pixels of a texture MakeTexture or Readable made, locked until SDL_UnlockTexture;
    // false for any other. Only for a software renderer's: a GPU's hands out a buffer to
    // write, not the picture.
    static bool Lock(SDL_Texture* texture, Pixels& out);
    static Pixels Of(SDL_Surface* surface);

    // Whether Copy draws a picture of this format onto a target of that one, so tinted and
    // blended.
    static bool Knows(Uint32 from, Uint32 to, SDL_Color mod, SDL_BlendMode blend);
    // `src` of the picture copied unscaled to (x, y) of the target, within `clip`, tinted by
    // `mod` and blended as `blend`, as SDL blits a surface with that clip, colour and alpha
    // mod and blend mode. False, with nothing drawn, when this is not a case it knows.
    static bool Copy(const Pixels& from, const SDL_Rect& src, const Pixels& to, int x, int y,
                     const SDL_Rect& clip, SDL_Color mod, SDL_BlendMode blend);
    // `src` of the picture stretched over `dst` (which lies within the target), nearest
    // pixels, tinted and blended, as SDL blits a scaled surface with blending in its
    // nearest scale mode, `clip` cutting it the way SDL cuts it. False as for Copy.
    static bool CopyScaled(const Pixels& from, const SDL_Rect& src, const Pixels& to, const SDL_Rect& dst,
                           const SDL_Rect& clip, SDL_Color mod);
    // The parts of picture and target a scaled blit of `src` over `dst` within `clip` comes
    // to, as SDL cuts it; false when nothing is left.
    static bool ScaledCut(const Pixels& from, const SDL_Rect& src, const Pixels& to, const SDL_Rect& dst,
                          const SDL_Rect& clip, SDL_Rect& fromPart, SDL_Rect& toPart);
    // The rectangle filled within `clip` as SDL's software renderer fills it: painted over
    // when the colour is opaque, blended when not.
    static bool Fill(const Pixels& to, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color);
};

}  // namespace engine
