/*
 * Tests drawing again only what changed between frames, from single operations up to whole scenes.
 * A display list is begun at a screen size and then records fills, copies and triangles in drawing
 * order. Comparing two lists gives a region of boxes, settling widens that region for operations
 * that cannot be cut, and drawing replays the list inside it. The early tests check these steps on
 * hand-made lists, one compares the software path with plain SDL, and the last compares partly
 * redrawn frames with frames drawn whole.
 */
#include "engine/render/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace engine {
// Beside the box, where the test framework looks for it, so a failed comparison reads as corners.
void PrintTo(const DisplayList::Box& b, std::ostream* out) {
    *out << "(" << b.x0 << ", " << b.y0 << ")..(" << b.x1 << ", " << b.y1 << ")";
}
}  // namespace engine

namespace {

using engine::Color;
using engine::DisplayList;
using engine::Renderer;
using engine::Texture;
using engine::Vec2;
using engine::World;
using namespace render_test;

using Box = DisplayList::Box;
using Region = DisplayList::Region;

// The boxes of a region in reading order, so a comparison does not hang on the order they were found in.
std::vector<Box> Boxes(const Region& r) {
    std::vector<Box> out = r.boxes();
    std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) {
        return std::tie(a.y0, a.x0, a.y1, a.x1) < std::tie(b.y0, b.x0, b.y1, b.x1);
    });
    return out;
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

// Records the fills in the given order on a 100 by 100 screen, later ones on top, each cut to
// `clip`. The default clip is the whole screen.
DisplayList Fills(const std::vector<std::pair<SDL_Rect, SDL_Color>>& fills, Box clip = {0, 0, 100, 100}) {
    DisplayList list;
    list.Begin(100, 100);
    for (const auto& [r, c] : fills) list.Fill(r, c, clip);
    return list;
}

// Expected boxes cover both what the old frame drew and what the new one draws. For the clip check
// further down, the same fill is cut at x = 15 and then at x = 25, so the answer runs from its
// left edge at 10 to 25.
TEST(DisplayListTest, WhatChangedIsWhereEitherFrameDrawsDifferently) {
    const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255}, dim{0, 0, 0, 128};
    // These are x, y, width and height, while the expected boxes are corners: `a` becomes (10,
    // 10)..(30, 30).
    const SDL_Rect under{0, 0, 100, 100}, a{10, 10, 20, 20}, b{60, 60, 10, 10};
    struct Case {
        const char* name;
        std::vector<std::pair<SDL_Rect, SDL_Color>> before, after;
        std::vector<Box> expected;
    };
    // A small move gives one box, since 10..30 and 20..40 overlap, while a far move gives two. In
    // "gone", `b` must still be matched although it moved up one place in the list. When two fills
    // swap order, one is matched and the other counts as changed. The fill at 200, 200 is clipped
    // away, so adding it changes nothing.
    const Case cases[] = {
        {"the same", {{under, red}, {a, blue}}, {{under, red}, {a, blue}}, {}},
        {"moved a little", {{under, red}, {a, blue}}, {{under, red}, {{20, 15, 20, 20}, blue}}, {{10, 10, 40, 35}}},
        {"recoloured under a dim", {{a, red}, {under, dim}}, {{a, blue}, {under, dim}}, {{10, 10, 30, 30}}},
        {"gone", {{under, red}, {a, blue}, {b, blue}}, {{under, red}, {b, blue}}, {{10, 10, 30, 30}}},
        {"drawn in the other order", {{a, red}, {b, blue}}, {{b, blue}, {a, red}}, {{10, 10, 30, 30}}},
        {"moved far: where it was and where it is", {{a, blue}, {a, blue}}, {{a, blue}, {b, blue}},
         {{10, 10, 30, 30}, {60, 60, 70, 70}}},
        {"off the screen", {{under, red}}, {{under, red}, {{200, 200, 10, 10}, blue}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Boxes(DisplayList::Changed(Fills(c.before), Fills(c.after))), c.expected);
    }
    // A clip of its own changes what an op draws.
    EXPECT_EQ(Boxes(DisplayList::Changed(Fills({{a, red}}, {0, 0, 15, 100}), Fills({{a, red}}, {0, 0, 25, 100}))),
              (std::vector<Box>{{10, 10, 25, 30}}));
    // Another screen size: all of it.
    DisplayList wide;
    wide.Begin(200, 100);
    EXPECT_EQ(Boxes(DisplayList::Changed(Fills({}), wide)), (std::vector<Box>{{0, 0, 200, 100}}));
}

TEST(DisplayListTest, ScatteredChangesStayApartUntilTheyAreTooMany) {
    // Sparkles over the whole screen: each is drawn again on its own, not the span between them.
    Region scattered;
    // Joining two neighbours would cover 62 by 42, or 2604 pixels, against 288 for the pair, so
    // they stay apart. The last box starts at 950, 570, which gives the bounds their 962 and 582.
    for (int i = 0; i < 20; ++i) scattered.Add(Box{i * 50, i * 30, i * 50 + 12, i * 30 + 12});
    EXPECT_EQ(scattered.boxes().size(), 20u);
    EXPECT_EQ(scattered.Bounds(), (Box{0, 0, 962, 582}));
    // Close together they cost less as one.
    Region close;
    close.Add(Box{0, 0, 40, 40});
    // The gap is only 4 wide: joined they cover 3360 pixels against 3200 apart.
    close.Add(Box{44, 0, 84, 40});
    EXPECT_EQ(Boxes(close), (std::vector<Box>{{0, 0, 84, 40}}));
    // A box that swallows others takes in any it then meets.
    Region chain;
    chain.Add(Box{0, 0, 40, 40});
    // With a gap of 80, joining would double the area from 3200 to 6400, so these two remain
    // separate until the next box bridges them.
    chain.Add(Box{120, 0, 160, 40});
    EXPECT_EQ(chain.boxes().size(), 2u);
    chain.Add(Box{40, 0, 120, 40});
    EXPECT_EQ(Boxes(chain), (std::vector<Box>{{0, 0, 160, 40}}));
    // Too many: no more than the most, and still every one of them covered.
    Region many;
    std::vector<Box> added;
    for (int i = 0; i < 100; ++i) {
        // A grid of ten by ten: i = 37 gives (700, 300)..(705, 305). Joining two neighbours would
        // cover 525 pixels instead of 50, so it is the limit on the count that calls for joining
        // here.
        added.push_back({(i % 10) * 100, (i / 10) * 100, (i % 10) * 100 + 5, (i / 10) * 100 + 5});
        many.Add(added.back());
    }
    EXPECT_LE(many.boxes().size(), Region::kMostBoxes);
    for (const Box& b : added) EXPECT_TRUE(many.Contains(b)) << b.x0 << ", " << b.y0;
    EXPECT_TRUE(Region().empty());
    // The left and right edges are equal, so the box has no area despite its height of 4.
    EXPECT_TRUE(Region(Box{5, 5, 5, 9}).empty()) << "an empty box adds nothing";
}

TEST(DisplayListTest, WhatIsDrawnAgainTakesInWholeWhatSamplesFromItsEdge) {
    // Triangles sample from where their clip starts: met at all, they are drawn whole.
    DisplayList list;
    list.Begin(100, 100);
    const SDL_Color c{255, 255, 255, 255};
    // The corners span 20..60 by 20..50. Settling answers with one pixel more on each side, hence
    // 19..61 by 19..51.
    const SDL_Vertex v[3] = {{{20, 20}, c, {0, 0}}, {{60, 20}, c, {0, 0}}, {{20, 50}, c, {0, 0}}};
    const int idx[3] = {0, 1, 2};
    list.Triangles(nullptr, v, 3, idx, 3, {0, 0, 100, 100});
    list.Fill({80, 80, 10, 10}, c, {0, 0, 100, 100});
    // This box lies beyond the slanted edge, outside the triangle itself but inside its bounds.
    // Meeting the bounds is enough to take the triangle in whole.
    EXPECT_EQ(list.Settle(Box{50, 40, 55, 45}), (Box{19, 19, 61, 51}));
    EXPECT_EQ(list.Settle(Box{80, 80, 90, 90}), (Box{80, 80, 90, 90})) << "a fill is drawn cut";
    EXPECT_EQ(list.Settle(Box{0, 0, 0, 0}), Box{});
    // Two boxes far apart that each meet a triangle both take it in whole, so they become one.
    DisplayList big;
    big.Begin(200, 200);
    const SDL_Vertex w[3] = {{{10, 10}, c, {0, 0}}, {{190, 10}, c, {0, 0}}, {{10, 150}, c, {0, 0}}};
    big.Triangles(nullptr, w, 3, idx, 3, {0, 0, 200, 200});
    Region two;
    // Both boxes are within the triangle's bounds of 10..190 by 10..150 and too far apart to join
    // by themselves. Each settles to the same 9..191 by 9..151, so one box remains.
    two.Add(Box{12, 12, 20, 20});
    two.Add(Box{170, 130, 178, 138});
    EXPECT_EQ(two.boxes().size(), 2u);
    EXPECT_EQ(Boxes(big.Settle(two)), (std::vector<Box>{{9, 9, 191, 151}}));
}

// A software target draws fills and copies at their size itself, with SDL drawing what it
// does not in between: the list must come out as SDL alone draws it.
TEST(DisplayListTest, ASoftwareTargetDrawsWhatSdlDraws) {
    const Box all{0, 0, 96, 96};
    // Both formats use 32 bits a pixel, the second without alpha, which lets the results be
    // compared word by word.
    for (Uint32 screen : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(screen));
        // SDL textures belong to the renderer that made them, so each target needs its own
        // pictures and its own list, built by the same calls.
        SoftwareTarget own(screen), sdl(screen);
        struct Pictures {
            SDL_Texture* swapped;
            SDL_Texture* plain;
        };
        auto pictures = [](SoftwareTarget& t) {
            // This picture holds red and blue in the opposite order to the screen, while the next
            // has the screen's order, so copies with and without reordering are covered.
            SDL_Texture* a = t.Picture(SDL_PIXELFORMAT_ABGR8888, 30, 20);
            SDL_Texture* b = t.Picture(SDL_PIXELFORMAT_ARGB8888, 17, 23);
            return Pictures{a, b};
        };
        const Pictures p = pictures(own), q = pictures(sdl);
        auto list = [](const Pictures& p) {
            DisplayList l;
            l.Begin(96, 96);
            l.Fill({10, 10, 50, 40}, {200, 40, 40, 255}, {0, 0, 96, 96});
            l.Copy(p.swapped, {0, 0, 30, 20}, {20, 15, 30, 20}, 0, SDL_FLIP_NONE, {255, 255, 255, 255}, {0, 0, 96, 96});
            // A tint and an alpha of 180 make this copy blend over the fill and the first picture.
            l.Copy(p.plain, {0, 0, 17, 23}, {40, 30, 17, 23}, 0, SDL_FLIP_NONE, {250, 120, 30, 180}, {0, 0, 96, 96});
            // Scaled and turned: SDL's own, between the target's.
            l.Copy(p.swapped, {0, 0, 30, 20}, {5, 50, 45, 31}, 0, SDL_FLIP_NONE, {255, 255, 255, 255}, {0, 0, 96, 96});
            l.Copy(p.plain, {0, 0, 17, 23}, {60, 60, 17, 23}, 30, SDL_FLIP_NONE, {255, 255, 255, 255}, {0, 0, 96, 96});
            const SDL_Vertex v[3] = {{{70, 5}, {20, 200, 90, 140}, {0, 0}},
                                     {{92, 40}, {20, 200, 90, 140}, {0, 0}},
                                     {{55, 45}, {20, 200, 90, 140}, {0, 0}}};
            const int idx[3] = {0, 1, 2};
            l.Triangles(nullptr, v, 3, idx, 3, {0, 0, 96, 96});
            // A translucent band across y = 30..60, over results from both the target and SDL. It
            // matches only if the two kinds of drawing kept their order.
            l.Fill({0, 30, 96, 30}, {0, 0, 0, 120}, {0, 0, 96, 96});
            // The source starts inside the picture, and the clip cuts the 70..94 by 70..85
            // destination to 75..94 by 72..80, so the source has to be offset by the same amount.
            l.Copy(p.swapped, {3, 2, 24, 15}, {70, 70, 24, 15}, 0, SDL_FLIP_NONE, {255, 255, 255, 255},
                   {75, 72, 96, 80});
            // Hangs over the left and bottom edges of the screen: only 0..12 by 85..96 is visible.
            l.Copy(p.plain, {0, 0, 17, 23}, {-5, 85, 17, 23}, 0, SDL_FLIP_NONE, {90, 255, 255, 255}, {0, 0, 96, 96});
            return l;
        };
        const DisplayList a = list(p), b = list(q);
        own.Paint();
        sdl.Paint();
        // Given the surface, the list may write pixels itself. The second call passes null, which
        // leaves the drawing to SDL as the reference.
        a.Draw(own.renderer, own.surface, Region(all), {128, 128, 128, 255});
        b.Draw(sdl.renderer, nullptr, Region(all), {128, 128, 128, 255});
        // SDL queues its drawing, so both queues are flushed before the pixels are compared.
        SDL_RenderFlush(own.renderer);
        SDL_RenderFlush(sdl.renderer);
        EXPECT_EQ(Differences(sdl.Words(), own.Words(), own.size), "");
    }
}

// A scene drawn frame after frame, only what changed drawn again, must show what the same
// scene drawn whole shows, whatever changed.
class DrawnAgainTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The scene stretches this 32 by 18 picture to 360 by 200, which is no whole ratio, so a
        // sampling start that differs between partial and whole drawing can show up as different
        // pixels.
        WriteAsset("sprites/ui/backdrop.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="18">)"
                                              R"(<rect width="32" height="9" fill="#3B6FE8"/>)"
                                              R"(<rect y="9" width="32" height="9" fill="#F0C020"/></svg>)");
        WriteAsset("sprites/food/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                           R"(<circle cx="5" cy="5" r="4" fill="#E8553B"/></svg>)");
    }

    static void ExpectSame(const Texture& drawn, const Texture& whole) {
        // A size mismatch ends the comparison here, before the loops read the second picture at
        // the first one's coordinates.
        ASSERT_EQ(drawn.width(), whole.width());
        ASSERT_EQ(drawn.height(), whole.height());
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!(At(drawn, x, y) == At(whole, x, y)) && differ++ == 0) firstX = x, firstY = y;
        // The message is built only when the check fails, by which time the first difference is
        // known, so the starting values of -1 are never used to read a pixel.
        EXPECT_EQ(differ, 0) << "first at " << firstX << ", " << firstY << ": " << At(drawn, firstX, firstY)
                             << " where drawn whole " << At(whole, firstX, firstY);
    }
};

TEST_F(DrawnAgainTest, AChangeAnywhereShowsAsIfDrawnWhole) {
    struct Scene {
        Swatch* backdrop;
        Swatch* dot;
        Swatch* turned;
        Swatch* box;
        Swatch* dim;
        Swatch* clip;
        Swatch* clipped;
        Swatch* label;
        Swatch* photo;
        Swatch* mirrored;
        Swatch* speck;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    // Each case makes its change to a fresh copy of the same scene. Between them they move,
    // recolour, hide, reorder and reclip things, mostly where they overlap pictures that are
    // turned, stretched or mirrored, because those are hard to redraw in part.
    const Case cases[] = {
        {"a picture moves", [](Scene& s) { s.dot->from.x += 30, s.dot->to.x += 30; }},
        {"a box under a dim turns blue", [](Scene& s) { s.box->color = kBlue; }},
        {"a turned picture turns on", [](Scene& s) { s.turned->angle += 7; }},
        {"a box moves under a turned picture", [](Scene& s) { s.box->from.y += 25, s.box->to.y += 25; }},
        {"a box slides over a stretched picture", [](Scene& s) { s.box->from = {236, 4}, s.box->to = {262, 30}; }},
        {"the dim fades", [](Scene& s) { s.dim->color.a = 0.2f; }},
        {"siblings swap", [](Scene& s) { s.box->transform()->SetAsLastSibling(); }},
        {"a box goes", [](Scene& s) { s.box->gameObject()->SetActive(false); }},
        {"the clip moves", [](Scene& s) { s.clip->from.x -= 40, s.clip->to.x -= 20; }},
        {"the text changes", [](Scene& s) { s.label->text = "Tea!"; }},
        {"the backdrop goes", [](Scene& s) { s.backdrop->gameObject()->SetActive(false); }},
        {"the backdrop shows through", [](Scene& s) { s.backdrop->color.a = 0.5f; }},
        {"a picture's pixels change", [](Scene& s) {
             // The texture object stays the same and only its contents change, so raising the
             // version is what marks the pixels as new.
             s.photo->picture->rgb().assign(s.photo->picture->rgb().size(), 200);
             ++s.photo->picture->version;
         }},
        {"two pictures far apart change at once", [](Scene& s) {
             // The dot is at the far left and the photo at the far right, so the changes lie in
             // two separate places.
             s.dot->from.x += 4, s.dot->to.x += 4;
             s.photo->color = kBlue;
         }},
        {"a speck crosses a corner of the turned picture", [](Scene& s) { s.speck->from.x += 3, s.speck->to.x += 3; }},
        {"a speck crosses the edge of a mirrored picture", [](Scene& s) {
             // The mirrored picture ends at 270, 150, so the speck covers only its last 2 by 4
             // pixels and hangs over both edges.
             s.speck->from = {268, 146}, s.speck->to = {274, 152};
         }},
        {"a stretched picture grows by a pixel", [](Scene& s) { s.backdrop->to.x += 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Scene s{};
        // Swatches added later are drawn over earlier ones, so the order of these lines is part of
        // the scene. The backdrop reaches past the 320 by 180 screen on each side.
        s.backdrop = AddSwatch("Backdrop", {-20, -10}, {340, 190}, {1, 1, 1, 1});
        s.backdrop->sprite = "sprites/ui/backdrop";
        s.dot = AddSwatch("Dot", {20, 20}, {60, 60}, {1, 1, 1, 1});
        s.dot->sprite = "sprites/food/dot";
        s.box = AddSwatch("Box", {100, 40}, {160, 90}, kRed);
        s.turned = AddSwatch("Turned", {120, 60}, {200, 120}, {1, 1, 1, 1});
        s.turned->sprite = "sprites/food/dot";
        s.turned->angle = 20;
        // Lies over the box and most of the turned picture, so a change beneath it has to be
        // blended with it again.
        s.dim = AddSwatch("Dim", {80, 0}, {320, 110}, {0, 0, 0, 0.6f});
        s.clip = AddSwatch("Clip", {220, 100}, {300, 170}, {1, 1, 1, 1});
        s.clip->clip = true;
        // The swatch limits what its child shows but draws nothing itself. The child is larger
        // than the clip on each side, so moving the clip uncovers and hides parts of it.
        s.clip->paint = false;
        s.clipped = AddSwatch("Clipped", {180, 90}, {320, 180}, kGreen, s.clip->transform());
        s.label = AddSwatch("Label", {10, 120}, {150, 170}, {1, 1, 1, 1});
        s.label->text = "Soup";
        s.photo = AddSwatch("Photo", {243, 7}, {304, 50}, {1, 1, 1, 1});
        // Seven by five pixels are stretched over 61 by 43, again no whole ratio.
        s.photo->picture = std::make_shared<Texture>(7, 5);
        // Wraps at 256: byte 7 is 259, stored as 3. As 37 is odd, none of the 105 bytes repeats,
        // so sampling the wrong pixel shows.
        for (size_t i = 0; i < s.photo->picture->rgb().size(); ++i) s.photo->picture->rgb()[i] = uint8_t(i * 37);
        s.mirrored = AddSwatch("Mirrored", {240, 120}, {270, 150}, {1, 1, 1, 1});
        s.mirrored->sprite = "sprites/food/dot";
        // The horizontal coordinate runs from 1 down to 0, which mirrors the picture.
        s.mirrored->uv = {1, 0, 0, 1};
        s.speck = AddSwatch("Speck", {190, 112}, {196, 118}, kRed);
        // This frame is what the next one is compared with. Without it there would be no earlier
        // picture to keep parts of, and the test would prove nothing.
        Frame();
        World::Step(1.0 / 60);
        c.change(s);
        auto drawn = Frame();
        // Forces the next frame to be drawn whole. The world is not stepped or changed in between,
        // so a difference can come only from how the frame was redrawn.
        Renderer::Invalidate();
        auto whole = Frame();
        ExpectSame(*drawn, *whole);
    }
}

}  // namespace
