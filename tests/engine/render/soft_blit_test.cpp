/*
 * Holds SoftBlit's copies, scaled copies and fills to the exact bytes SDL's software renderer
 * writes. Each comparison starts from two equally painted targets, lets SDL draw on one and
 * SoftBlit on the other, flushes SDL's queue and compares the surfaces word by word. The source
 * texture has to be locked while SoftBlit reads it and unlocked afterwards. The last test covers
 * the requests SoftBlit must refuse, leaving the target untouched.
 */
#include "engine/render/soft_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace {

using engine::SoftBlit;
using render_test::Differences;
using render_test::OnEveryScreen;
using render_test::SoftwareTarget;

// Every alpha from clear to opaque many times over, under colours that run through their
// range at other rates, so every way a blend can round is met.
SDL_Surface* AllAlphas(Uint32 format) {
    // The caller owns the surface and frees it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, format);
    auto* p = static_cast<uint32_t*>(s->pixels);
    // The pitch counts bytes, so a quarter of it steps one row of 32-bit pixels. Alpha is x + 64 *
    // y cut to a byte: x 5, y 3 gives 197, and row 4 starts again at 0, so four rows hold all 256
    // values and the picture holds each 16 times. SDL_MapRGBA packs by the format, so the colours
    // are the same in either channel order.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, Uint8(x * 37 + y * 11), Uint8((x * 5) ^ (y * 23)),
                                                  Uint8(y * 41 + x), Uint8(x + 64 * y));
    return s;
}

// The same picture on two painted targets: one SDL copies it onto, one SoftBlit does.
struct Twins {
    // Both textures come from one surface, which can be freed at once as they no longer need it.
    // SDL's texture is an ordinary one, while ours comes from MakeTexture so that it can be locked
    // and read.
    Twins(Uint32 screen, Uint32 format) : sdl(screen), ours(screen) {
        SDL_Surface* picture = AllAlphas(format);
        a = SDL_CreateTextureFromSurface(sdl.renderer, picture);
        b = SoftBlit::MakeTexture(ours.renderer, picture);
        SDL_FreeSurface(picture);
        sdl.Paint();
        ours.Paint();
    }
    // The body runs before the members are destroyed, so the textures go while their targets still
    // stand.
    ~Twins() {
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
    }
    // SDL's own copy, tinted and blended so, within the clip.
    void CopyBySdl(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& clip, SDL_Color tint,
                   SDL_BlendMode blend) {
        // Nearest is set outright, since the scaled test compares with SDL's nearest scaling; for
        // copies at their own size it changes nothing.
        SDL_SetTextureScaleMode(a, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(a, blend);
        SDL_SetTextureColorMod(a, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(a, tint.a);
        // The clip, like the tint and the blend mode, is state that SDL takes up when the copy is
        // queued, so all of it is set before SDL_RenderCopy.
        SDL_RenderSetClipRect(sdl.renderer, &clip);
        SDL_RenderCopy(sdl.renderer, a, &src, &dst);
        SDL_RenderFlush(sdl.renderer);
    }

    SoftwareTarget sdl, ours;
    SDL_Texture* a = nullptr;
    SDL_Texture* b = nullptr;
};

// What SoftBlit draws of a texture onto the target's surface; false where it draws nothing.
bool CopyOnto(SoftwareTarget& target, SDL_Texture* texture, const SDL_Rect& src, int x, int y, const SDL_Rect& clip,
              SDL_Color tint, SDL_BlendMode blend) {
    SoftBlit::Pixels from;
    if (!SoftBlit::Lock(texture, from)) return false;
    // The result is held back so that the texture is unlocked whether or not the copy was taken
    // on.
    const bool drawn = SoftBlit::Copy(from, src, SoftBlit::Of(target.surface), x, y, clip, tint, blend);
    SDL_UnlockTexture(texture);
    return drawn;
}

// Covers both channel orders, tints, fades and clips, with source and destination of the same
// size. Where a clip or an edge cuts the picture, the source must be read from the matching
// offset: "clipped" puts the picture at 16, 16 and clips from 20, 25, so the first pixel drawn is
// source 4, 9. "Off the top left" starts at source 10, 21 and leaves 54 by 43 pixels.
TEST(SoftBlitTest, CopiesGiveTheBytesOfSdlsOwnCopy) {
    struct Case {
        const char* name;
        Uint32 picture;
        SDL_Rect src;
        int x, y;
        SDL_Rect clip;
        SDL_Color tint;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };
    const SDL_Rect whole{0, 0, 64, 64}, all{0, 0, 96, 96};
    constexpr SDL_Color kPlain{255, 255, 255, 255};
    const Case cases[] = {
        {"see-through", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, all, kPlain},
        {"see-through, red and blue swapped", SDL_PIXELFORMAT_ABGR8888, whole, 16, 16, all, kPlain},
        {"tinted", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, all, {250, 120, 30, 255}},
        {"tinted, swapped", SDL_PIXELFORMAT_ABGR8888, whole, 16, 16, all, {250, 120, 30, 255}},
        {"fading", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, all, {255, 255, 255, 120}},
        {"fading, swapped", SDL_PIXELFORMAT_ABGR8888, whole, 16, 16, all, {255, 255, 255, 1}},
        {"tinted and fading", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, all, {90, 200, 140, 77}},
        {"tinted white but for blue", SDL_PIXELFORMAT_ABGR8888, whole, 16, 16, all, {255, 255, 254, 255}},
        {"opaque copy", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, all, kPlain, SDL_BLENDMODE_NONE},
        {"clipped", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, {20, 25, 31, 17}, kPlain},
        {"clipped, tinted", SDL_PIXELFORMAT_ABGR8888, whole, 16, 16, {47, 3, 9, 70}, {20, 40, 60, 200}},
        {"off the top left", SDL_PIXELFORMAT_ABGR8888, whole, -10, -21, all, kPlain},
        {"off the bottom right", SDL_PIXELFORMAT_ARGB8888, whole, 70, 60, all, {200, 200, 255, 255}},
        {"clip beyond the target", SDL_PIXELFORMAT_ARGB8888, whole, 50, -5, {40, -10, 200, 50}, kPlain,
         SDL_BLENDMODE_NONE},
        {"part of the picture, odd width", SDL_PIXELFORMAT_ABGR8888, {5, 9, 37, 33}, 3, 50, all, kPlain},
        {"part, tinted", SDL_PIXELFORMAT_ARGB8888, {27, 1, 6, 60}, 88, 7, all, {10, 255, 255, 255}},
        {"outside the clip", SDL_PIXELFORMAT_ARGB8888, whole, 16, 16, {90, 90, 6, 6}, kPlain},
    };
    OnEveryScreen(cases, [&](Uint32 screen, const Case& c) {
        Twins t(screen, c.picture);
        ASSERT_TRUE(t.a && t.b);
        t.CopyBySdl(c.src, {c.x, c.y, c.src.w, c.src.h}, c.clip, c.tint, c.blend);
        // True is expected even for "outside the clip", where the picture ends at 80 and the clip
        // starts at 90. The result tells whether SoftBlit dealt with the copy, not whether a pixel
        // changed.
        EXPECT_TRUE(CopyOnto(t.ours, t.b, c.src, c.x, c.y, c.clip, c.tint, c.blend));
        EXPECT_EQ(Differences(t.sdl.Words(), t.ours.Words(), t.ours.size), "");
    });
}

TEST(SoftBlitTest, ScaledCopiesGiveTheBytesOfSdlsNearestScaling) {
    struct Case {
        const char* name;
        Uint32 picture;
        SDL_Rect src, dst, clip;
        SDL_Color tint;
    };
    const SDL_Rect whole{0, 0, 64, 64}, all{0, 0, 96, 96};
    constexpr SDL_Color kPlain{255, 255, 255, 255};
    // The scale follows from the full destination, not from what the clip leaves of it. In
    // "clipped on every side" the clip starts 8 columns into a destination 81 wide, so drawing
    // begins near source column 6 (8 * 64 / 81 is about 6.3) and not at column 0.
    const Case cases[] = {
        {"shrunk", SDL_PIXELFORMAT_ABGR8888, whole, {10, 12, 59, 61}, all, kPlain},
        {"grown", SDL_PIXELFORMAT_ARGB8888, {4, 4, 40, 30}, {1, 2, 93, 71}, all, kPlain},
        {"squashed and tinted", SDL_PIXELFORMAT_ABGR8888, whole, {20, 5, 70, 33}, all, {250, 120, 30, 200}},
        {"fading", SDL_PIXELFORMAT_ARGB8888, whole, {3, 3, 50, 90}, all, {255, 255, 255, 90}},
        {"clipped on every side", SDL_PIXELFORMAT_ABGR8888, whole, {5, 7, 81, 77}, {13, 22, 41, 37}, kPlain},
        {"clipped, odd sizes", SDL_PIXELFORMAT_ARGB8888, {7, 3, 33, 47}, {9, 1, 73, 87}, {30, 0, 17, 96},
         {90, 200, 140, 77}},
        {"outside the clip", SDL_PIXELFORMAT_ARGB8888, whole, {5, 7, 30, 30}, {60, 60, 10, 10}, kPlain},
    };
    OnEveryScreen(cases, [&](Uint32 screen, const Case& c) {
        Twins t(screen, c.picture);
        ASSERT_TRUE(t.a && t.b);
        // CopyScaled takes no blend mode, so SDL's side is set to blend in every case.
        t.CopyBySdl(c.src, c.dst, c.clip, c.tint, SDL_BLENDMODE_BLEND);
        SoftBlit::Pixels from;
        ASSERT_TRUE(SoftBlit::Lock(t.b, from));
        EXPECT_TRUE(SoftBlit::CopyScaled(from, c.src, SoftBlit::Of(t.ours.surface), c.dst, c.clip, c.tint));
        SDL_UnlockTexture(t.b);
        EXPECT_EQ(Differences(t.sdl.Words(), t.ours.Words(), t.ours.size), "");
    });
}

// Fills are compared with SDL's for see-through and opaque colours, and for rectangles that the
// clip cuts or misses. "Opaque" starts at -20, 40 and is 90 by 90, so the clip leaves 70 by 56
// pixels of it.
TEST(SoftBlitTest, FillsGiveTheBytesOfSdlsOwnFill) {
    struct Case {
        const char* name;
        SDL_Rect rect, clip;
        SDL_Color color;
    };
    const SDL_Rect all{0, 0, 96, 96};
    const Case cases[] = {
        {"a dim", {3, 5, 70, 61}, all, {0, 0, 0, 153}},
        {"a coloured veil, clipped", {3, 5, 70, 61}, {10, 20, 33, 9}, {240, 30, 130, 77}},
        {"nearly clear", {0, 0, 96, 96}, all, {255, 255, 255, 1}},
        {"opaque", {-20, 40, 90, 90}, all, {12, 200, 99, 255}},
        {"no width: a pixel across", {50, 10, 0, 30}, all, {12, 200, 99, 255}},
        {"outside the clip", {3, 5, 70, 61}, {80, 80, 10, 10}, {0, 0, 0, 153}},
    };
    OnEveryScreen(cases, [&](Uint32 screen, const Case& c) {
        SoftwareTarget sdl(screen), ours(screen);
        sdl.Paint();
        ours.Paint();
        SDL_RenderSetClipRect(sdl.renderer, &c.clip);
        // An opaque colour replaces what is there, so SDL is told not to blend it; any lower alpha
        // is blended.
        SDL_SetRenderDrawBlendMode(sdl.renderer, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(sdl.renderer, &c.rect);
        SDL_RenderFlush(sdl.renderer);
        EXPECT_TRUE(SoftBlit::Fill(SoftBlit::Of(ours.surface), c.rect, c.clip, c.color));
        EXPECT_EQ(Differences(sdl.Words(), ours.Words(), ours.size), "");
    });
}

TEST(SoftBlitTest, LeavesToSdlWhatItDoesNotKnow) {
    SoftwareTarget target(SDL_PIXELFORMAT_ARGB8888);
    target.Paint();
    // Taken once and compared after each case. The target is not painted again in between, so a
    // stray pixel from any case shows.
    const std::vector<uint32_t> before = target.Words();
    SDL_Surface* argb = AllAlphas(SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* rgba = AllAlphas(SDL_PIXELFORMAT_RGBA8888);
    // Serves the two cases that must fail for their blend mode or tint alone, since this texture
    // can be read and its channel order is one SoftBlit knows.
    SDL_Texture* readable = SoftBlit::MakeTexture(target.renderer, argb);
    // SDL makes static textures here, and those cannot be locked, so CopyOnto already gives up at
    // Lock.
    SDL_Texture* fixed = SDL_CreateTextureFromSurface(target.renderer, argb);
    SDL_Texture* otherOrder = SoftBlit::MakeTexture(target.renderer, rgba);
    const SDL_Rect whole{0, 0, 64, 64}, all{0, 0, 96, 96};
    constexpr SDL_Color kPlain{255, 255, 255, 255};
    struct Case {
        const char* name;
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_Color tint;
        SDL_BlendMode blend;
    };
    // The last case differs from the accepted "opaque copy" above only in its tint: an unblended
    // copy is taken on when plain and refused when tinted.
    const Case cases[] = {
        {"a texture it cannot read", fixed, whole, kPlain, SDL_BLENDMODE_BLEND},
        {"a channel order it does not blend", otherOrder, whole, kPlain, SDL_BLENDMODE_BLEND},
        {"added light", readable, whole, kPlain, SDL_BLENDMODE_ADD},
        {"a tinted copy without blending", readable, whole, {255, 0, 0, 255}, SDL_BLENDMODE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CopyOnto(target, c.texture, c.src, 10, 10, all, c.tint, c.blend));
        EXPECT_EQ(Differences(before, target.Words(), target.size), "") << "drawn all the same";
    }
    SDL_DestroyTexture(readable);
    SDL_DestroyTexture(fixed);
    SDL_DestroyTexture(otherOrder);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(rgba);
}

}  // namespace
