/*
 * Checks that a picture turned once and kept looks the same as SDL turning it afresh for each
 * draw. A request has to come in two different frames before the picture is made, so the tests put
 * EndFrame between calls to Make. Find and Make then hand back a texture and the place to copy it
 * to without turning. The first test compares pixels, the second follows what is shared, made
 * again, dropped after disuse or let go with the renderer.
 */
#include "engine/render/turned_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/display_list.h"
#include "engine/render/soft_blit.h"
#include "render_test_support.h"

namespace {

using engine::DisplayList;
using engine::TurnedPictures;

using render_test::OnEveryScreen;
using Target = render_test::SoftwareTarget;

// Three routes must agree: SDL's turned copy, SDL's plain copy of the made picture, and SoftBlit's
// copy of that same picture. The cases cover turns, mirroring, scaling, tints and a picture partly
// off the target.
TEST(TurnedPicturesTest, AMadePictureCopiesAsTheTurnedCopyWould) {
    struct Case {
        const char* name;
        Uint32 picture;
        SDL_Rect src, dst;
        double angle;
        int flip;
        SDL_Color tint;
        // Drawn at an angle this far off the one it was made at, as a moving sparkle is.
        double wobble = 0;
    };
    const SDL_Rect whole{0, 0, 20, 14};
    const Case cases[] = {
        {"turned a little", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 17, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"turned a lot", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, -143.5, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"upside down", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 180, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"a quarter turn", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 90, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"mirrored only", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 0, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}},
        {"mirrored and turned", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 33, SDL_FLIP_VERTICAL, {255, 255, 255, 255}},
        {"fading", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 61, SDL_FLIP_NONE, {255, 255, 255, 120}},
        {"tinted", SDL_PIXELFORMAT_ARGB8888, whole, {30, 40, 20, 14}, -12, SDL_FLIP_NONE, {250, 120, 30, 255}},
        {"scaled up", SDL_PIXELFORMAT_ABGR8888, whole, {20, 30, 33, 25}, 24, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"scaled down", SDL_PIXELFORMAT_ARGB8888, whole, {20, 30, 13, 9}, -70, SDL_FLIP_NONE, {255, 255, 255, 200}},
        {"part of it", SDL_PIXELFORMAT_ABGR8888, {3, 2, 12, 9}, {30, 40, 12, 9}, 45, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"off the edge", SDL_PIXELFORMAT_ABGR8888, whole, {-8, 85, 20, 14}, 30, SDL_FLIP_NONE, {255, 255, 255, 255}},
        {"wobbling", SDL_PIXELFORMAT_ABGR8888, whole, {30, 40, 20, 14}, 17.25, SDL_FLIP_NONE, {255, 255, 255, 255}, 3e-9},
        {"wobbling, scaled", SDL_PIXELFORMAT_ABGR8888, whole, {20, 30, 26, 19}, -52.5, SDL_FLIP_NONE, {255, 255, 255, 180},
         -4e-9},
    };
    OnEveryScreen(cases, [&](Uint32 screen, const Case& c) {
        Target direct(screen), made(screen);
        SDL_Texture* a = direct.Picture(c.picture, whole.w, whole.h);
        SDL_Texture* b = made.Picture(c.picture, whole.w, whole.h);
        direct.Paint();
        made.Paint();
        // The turned copy is tinted through its own texture, while the made one is tinted on
        // m.texture further down. Make is given no tint, so one made picture can serve every tint
        // and fade.
        SDL_SetTextureColorMod(a, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(a, c.tint.a);
        // With no centre given, SDL turns about the middle of the destination.
        SDL_RenderCopyEx(direct.renderer, a, &c.src, &c.dst, c.angle + c.wobble, nullptr,
                         SDL_RendererFlip(c.flip));
        SDL_RenderFlush(direct.renderer);

        TurnedPictures turned;
        // Binding comes before Make, as the made textures belong to this renderer.
        turned.Bind(made.renderer);
        TurnedPictures::Made m;
        EXPECT_FALSE(turned.Make(b, c.src, c.dst, c.angle, c.flip, m)) << "made the first time it is asked for";
        turned.EndFrame();
        ASSERT_TRUE(turned.Make(b, c.src, c.dst, c.angle, c.flip, m));
        // Overwrites m with what is found at the wobbling angle, so for 17.25 + 3e-9 the picture
        // made at 17.25 is the one compared.
        ASSERT_TRUE(turned.Find(b, c.src, c.dst, c.angle + c.wobble, c.flip, m));
        SDL_SetTextureColorMod(m.texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(m.texture, c.tint.a);
        // The turning is already in the pixels, so this is a plain copy of the whole texture to
        // m.at.
        SDL_RenderCopy(made.renderer, m.texture, nullptr, &m.at);
        SDL_RenderFlush(made.renderer);
        EXPECT_EQ(render_test::Differences(direct.Colours(), made.Colours(), made.size), "");

        // The draws copy what was made themselves, as SDL copies it.
        const std::vector<uint32_t> copied = made.Words();
        // Blending depends on what lies beneath, so the target gets its background back before the
        // second copy. The words of the first are saved before this.
        made.Paint();
        const SDL_Rect all{0, 0, made.size, made.size};
        engine::SoftBlit::Pixels pixels;
        ASSERT_TRUE(engine::SoftBlit::Lock(m.texture, pixels));
        // Copies one pixel to one pixel, so m.at must have the size of the made picture and not
        // that of the unturned destination.
        EXPECT_TRUE(engine::SoftBlit::Copy(pixels, {0, 0, m.at.w, m.at.h}, engine::SoftBlit::Of(made.surface),
                                           m.at.x, m.at.y, all, c.tint, SDL_BLENDMODE_BLEND));
        SDL_UnlockTexture(m.texture);
        EXPECT_EQ(render_test::Differences(copied, made.Words(), made.size), "");
        // Drops the made textures while their renderer is still there.
        turned.Bind(nullptr);
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
    });
}

// Follows one picture through sharing, new requests, new pixels, disuse and the loss of its
// renderer. The order matters, as each count builds on the requests before it.
TEST(TurnedPicturesTest, KeptWhileUsedAndMadeOnceForEveryPlace) {
    Target t(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* picture = t.Picture(SDL_PIXELFORMAT_ABGR8888, 20, 14);
    TurnedPictures turned;
    turned.Bind(t.renderer);
    TurnedPictures::Made m;
    const SDL_Rect src{0, 0, 20, 14};
    // Asked for in two frames, as a dumpling laid askew is drawn frame after frame.
    const auto twice = [&](const SDL_Rect& dst, double angle, int flip) {
        // The first answer is ignored: it is false for a new request and may be true for a known
        // one. Only the second, a frame later, tells whether the picture could be made.
        turned.Make(picture, src, dst, angle, flip, m);
        turned.EndFrame();
        return turned.Make(picture, src, dst, angle, flip, m);
    };
    EXPECT_FALSE(turned.Make(picture, src, {10, 10, 20, 14}, 31.3, SDL_FLIP_NONE, m));
    // Asking twice within one frame does not count as asking in two frames.
    EXPECT_FALSE(turned.Make(picture, src, {10, 10, 20, 14}, 31.3, SDL_FLIP_NONE, m)) << "the same frame";
    turned.EndFrame();
    ASSERT_TRUE(turned.Make(picture, src, {10, 10, 20, 14}, 31.3, SDL_FLIP_NONE, m));
    // Somewhere else at the same angle and size, or at an angle a wobble away: the same
    // picture, moved with it.
    TurnedPictures::Made there;
    ASSERT_TRUE(turned.Make(picture, src, {50, 20, 20, 14}, 31.3000001, SDL_FLIP_NONE, there));
    EXPECT_EQ(there.texture, m.texture);
    // The destination moved from 10, 10 to 50, 20, so the made picture moves by 40 and 10 while
    // its texture stays the same.
    EXPECT_EQ(there.at.x - m.at.x, 40);
    EXPECT_EQ(there.at.y - m.at.y, 10);
    EXPECT_EQ(turned.madeSinceStart(), 1);
    // Another angle, size or mirroring is another picture, however near the angle when SDL
    // turns it by another sine.
    EXPECT_FALSE(turned.Find(picture, src, {10, 10, 20, 14}, 31.31, SDL_FLIP_NONE, m));
    EXPECT_FALSE(turned.Find(picture, src, {10, 10, 20, 14}, 32, SDL_FLIP_NONE, m));
    ASSERT_TRUE(twice({10, 10, 20, 14}, 32, SDL_FLIP_NONE));
    ASSERT_TRUE(twice({10, 10, 21, 14}, 31.3, SDL_FLIP_NONE));
    ASSERT_TRUE(twice({10, 10, 20, 14}, 31.3, SDL_FLIP_HORIZONTAL));
    // The four are the first picture, the one at 32 degrees, the one 21 wide and the mirrored one.
    // The copy at 50, 20 added none.
    EXPECT_EQ(turned.count(), 4u);
    // New pixels in the same texture are a new picture.
    DisplayList::Tag(picture, false);
    EXPECT_FALSE(turned.Find(picture, src, {10, 10, 20, 14}, 31.3, SDL_FLIP_NONE, m));

    // Used every frame, one stays; the others go once unused for a while.
    ASSERT_TRUE(twice({10, 10, 20, 14}, 31.3, SDL_FLIP_NONE));
    // Runs kUnusedFrames + 2 frames, enough for all that is not asked for to pass the limit. The
    // picture made before the new tag goes too, although its size and angle are those still in
    // use.
    for (long f = 0; f <= TurnedPictures::kUnusedFrames + 1; ++f) {
        ASSERT_TRUE(turned.Make(picture, src, {10, 10, 20, 14}, 31.3, SDL_FLIP_NONE, m));
        turned.EndFrame();
    }
    EXPECT_EQ(turned.count(), 1u);
    // Another renderer: nothing made for the old one is kept.
    turned.Bind(nullptr);
    EXPECT_EQ(turned.count(), 0u);
    // Even a second request in a later frame makes nothing while no renderer is bound.
    EXPECT_FALSE(twice({10, 10, 20, 14}, 31.3, SDL_FLIP_NONE)) << "no renderer";
    SDL_DestroyTexture(picture);
}

}  // namespace
