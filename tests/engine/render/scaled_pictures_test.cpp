/*
 * Checks kept stretches in two ways: by the pixels they give and by how long they are kept. One
 * test draws the same display list on two equally painted software targets, handing the store of
 * stretches to only one of them, and compares the surfaces. The other asks the store for stretches
 * directly and follows its counts through many frames, with the picture locked all the while.
 */
#include "engine/render/scaled_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/display_list.h"
#include "render_test_support.h"

namespace {

using engine::DisplayList;
using engine::ScaledPictures;
using render_test::Differences;
using render_test::OnEveryScreen;
using render_test::SoftwareTarget;

// Stretched copies the software target blends itself from what it keeps: they must come out
// as SDL stretches and blends them on every copy.
TEST(ScaledPicturesTest, AKeptStretchCopiesAsSdlsOwnScaledCopy) {
    struct Case {
        const char* name;
        SDL_ScaleMode scale;
        Uint32 picture;
        SDL_Rect src, dst;
        DisplayList::Box clip;
        SDL_Color tint;
    };
    const SDL_Rect whole{0, 0, 30, 20};
    constexpr SDL_Color kPlain{255, 255, 255, 255};
    const DisplayList::Box all{0, 0, 96, 96};
    const Case cases[] = {
        {"smoothly shrunk", SDL_ScaleModeLinear, SDL_PIXELFORMAT_ABGR8888, whole, {10, 12, 23, 15}, all, kPlain},
        {"smoothly grown, tinted", SDL_ScaleModeLinear, SDL_PIXELFORMAT_ARGB8888, whole, {4, 6, 71, 45}, all,
         {250, 120, 30, 200}},
        {"smoothly, clipped", SDL_ScaleModeLinear, SDL_PIXELFORMAT_ABGR8888, {2, 3, 25, 15}, {7, 9, 61, 43},
         {20, 14, 50, 40}, kPlain},
        {"smoothly, off the edge", SDL_ScaleModeLinear, SDL_PIXELFORMAT_ABGR8888, whole, {-9, 70, 45, 31}, all,
         {255, 255, 255, 140}},
        {"nearest, off the edge", SDL_ScaleModeNearest, SDL_PIXELFORMAT_ARGB8888, whole, {80, -7, 37, 29}, all,
         kPlain},
        {"nearest, off the edge and clipped", SDL_ScaleModeNearest, SDL_PIXELFORMAT_ABGR8888, whole,
         {-12, -5, 57, 41}, {0, 10, 30, 96}, {90, 200, 140, 255}},
    };
    OnEveryScreen(cases, [&](Uint32 screen, const Case& c) {
        SoftwareTarget own(screen), sdl(screen);
        SDL_Texture* a = own.Picture(c.picture, whole.w, whole.h);
        SDL_Texture* b = sdl.Picture(c.picture, whole.w, whole.h);
        // The way of scaling is a setting of the texture, not part of the list, so both textures
        // need it.
        SDL_SetTextureScaleMode(a, c.scale);
        SDL_SetTextureScaleMode(b, c.scale);
        // A texture belongs to the renderer that made it, so each target needs its own list; all
        // else in the two lists is equal.
        auto list = [&](SDL_Texture* t) {
            DisplayList l;
            l.Begin(96, 96);
            l.Copy(t, c.src, c.dst, 0, SDL_FLIP_NONE, c.tint, c.clip);
            return l;
        };
        ScaledPictures scaled;
        own.Paint();
        sdl.Paint();
        // Only this draw is given a surface and the store. The one below gets neither, which
        // leaves the stretching to SDL.
        list(a).Draw(own.renderer, own.surface, DisplayList::Region(all), {128, 128, 128, 255},
                     {nullptr, &scaled});
        list(b).Draw(sdl.renderer, nullptr, DisplayList::Region(all), {128, 128, 128, 255});
        // SDL queues render commands, so both surfaces are read only after a flush.
        SDL_RenderFlush(own.renderer);
        SDL_RenderFlush(sdl.renderer);
        // Had the draw fallen back to SDL, the pixels would still match; the count shows that the
        // store was used.
        EXPECT_EQ(scaled.count(), 1u) << "drawn from a stretch it keeps";
        EXPECT_EQ(Differences(sdl.Words(), own.Words(), own.size), "");
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
    });
}

TEST(ScaledPicturesTest, KeptWhileUsedAndDroppedOnceUnused) {
    SoftwareTarget t(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* picture = t.Picture(SDL_PIXELFORMAT_ABGR8888, 30, 20);
    engine::SoftBlit::Pixels pixels;
    ASSERT_TRUE(engine::SoftBlit::Lock(picture, pixels));
    ScaledPictures scaled;
    const SDL_Rect whole{0, 0, 30, 20};
    const auto* first = scaled.Find(picture, pixels, whole, 45, 31, SDL_ScaleModeLinear);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->w, 45);
    EXPECT_EQ(first->h, 31);
    EXPECT_EQ(scaled.Find(picture, pixels, whole, 45, 31, SDL_ScaleModeLinear), first) << "made once";
    // Another size, part or way of scaling is another stretch; so are new pixels.
    ASSERT_TRUE(scaled.Find(picture, pixels, whole, 46, 31, SDL_ScaleModeLinear));
    // The size asked for is still 45 by 31, so only the source part sets this request apart.
    ASSERT_TRUE(scaled.Find(picture, pixels, {1, 0, 29, 20}, 45, 31, SDL_ScaleModeLinear));
    ASSERT_TRUE(scaled.Find(picture, pixels, whole, 45, 31, SDL_ScaleModeNearest));
    DisplayList::Tag(picture, false);
    ASSERT_TRUE(scaled.Find(picture, pixels, whole, 45, 31, SDL_ScaleModeLinear));
    // The five are the first, the wider one, the part, the nearest one and the one after the tag;
    // the repeated request added none.
    EXPECT_EQ(scaled.madeSinceStart(), 5);

    // Used every frame, one stays; the others go once unused for a while.
    for (long f = 0; f <= ScaledPictures::kUnusedFrames + 1; ++f) {
        // The loop runs kUnusedFrames + 2 times: a limit of 3 would give 5 frames.
        ASSERT_TRUE(scaled.Find(picture, pixels, whole, 45, 31, SDL_ScaleModeLinear));
        scaled.EndFrame();
    }
    EXPECT_EQ(scaled.count(), 1u);
    // Still five, so the stretch in use was kept throughout and not dropped and made again.
    EXPECT_EQ(scaled.madeSinceStart(), 5);
    SDL_UnlockTexture(picture);
    SDL_DestroyTexture(picture);
}

}  // namespace
