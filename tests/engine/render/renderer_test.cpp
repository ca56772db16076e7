/*
 * Draws small scenes on the headless renderer and checks the pixels that come back. A typical test
 * adds swatches, calls Frame() and reads points with At(), counted from the bottom left; table
 * tests reset the world for each case so that no swatch carries over. Plain fills are compared
 * exactly, blended and SVG colours with a tolerance. Tests about when drawing happens go through
 * World::Step and the renderer's counters instead, and the last one drives a SpriteCache directly
 * on an SDL software renderer.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/capture.h"
#include "engine/platform/notice.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace {

using engine::Color;
using engine::Renderer;
using engine::Screen;
using engine::Texture;
using engine::Vec2;
using engine::World;
using namespace render_test;

// Every channel is 0 or 1, so ToRgb gives exactly 0 or 255 and opaque fills can be compared
// without a tolerance.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

using RendererTest = HeadlessTest;

// The two swatches sit in opposite corners, so a frame flipped either way would put colour where
// the background is expected. Quads leave out their far edge: (99, 49) is the last red pixel of a
// swatch that ends at (100, 50).
TEST_F(RendererTest, FrameHasTheScreenSizeAndCountsPixelsFromTheBottomLeft) {
    AddSwatch("Low", {0, 0}, {100, 50}, kRed);
    AddSwatch("High", {200, 120}, {320, 180}, kBlue);
    auto f = Frame();
    ASSERT_EQ(f->width(), 320);
    ASSERT_EQ(f->height(), 180);
    EXPECT_EQ(At(*f, 10, 10), ToRgb(kRed));
    EXPECT_EQ(At(*f, 99, 49), ToRgb(kRed));
    EXPECT_EQ(At(*f, 10, 170), Background());
    EXPECT_EQ(At(*f, 300, 170), ToRgb(kBlue));
    EXPECT_EQ(At(*f, 300, 10), Background());
    EXPECT_EQ(At(*f, 150, 90), Background());
}

TEST_F(RendererTest, HierarchyOrderDecidesWhatIsOnTop) {
    auto* parent = AddSwatch("Parent", {0, 0}, {200, 100}, kRed);
    AddSwatch("First", {50, 0}, {150, 100}, kGreen, parent->transform());
    AddSwatch("Second", {100, 0}, {200, 100}, kBlue, parent->transform());
    // Hidden and Disabled are later roots that cover the whole screen, so if either were drawn,
    // white would replace every colour checked below.
    auto* hidden = AddSwatch("Hidden", {0, 0}, {320, 180}, kWhite);
    hidden->gameObject()->SetActive(false);
    auto* disabled = AddSwatch("Disabled", {0, 0}, {320, 180}, kWhite);
    disabled->SetEnabled(false);
    auto f = Frame();
    EXPECT_EQ(At(*f, 25, 50), ToRgb(kRed));     // only the parent
    EXPECT_EQ(At(*f, 75, 50), ToRgb(kGreen));   // children over their parent
    EXPECT_EQ(At(*f, 125, 50), ToRgb(kBlue));   // the later sibling over the earlier
    EXPECT_EQ(At(*f, 250, 150), Background());  // inactive objects and disabled drawables draw nothing

    // Child 1 is Second. Once it is moved to the front, First is drawn after it, and the strip
    // from x = 100 to 150 that they share turns from blue to green.
    parent->transform()->GetChild(1)->SetAsFirstSibling();
    f = Frame();
    EXPECT_EQ(At(*f, 125, 50), ToRgb(kGreen));
}

// Each case floods the whole screen from beneath the masks, so what remains green is the clip
// itself. For the nested pair that is 50 to 100 on both axes: (75, 75) shows, while (75, 45) lies
// inside the outer mask but below the inner one.
TEST_F(RendererTest, ClipsCutTheirSubtreeAndNest) {
    struct Case {
        const char* name;
        Vec2 outerFrom, outerTo;
        bool inner;
        Vec2 innerFrom, innerTo;
        Vec2 painted[2];  // a pixel inside the visible part, one just outside it
    };
    const Case cases[] = {
        {"one clip", {0, 0}, {100, 100}, false, {}, {}, {{50, 50}, {105, 50}}},
        {"nested clips meet", {0, 0}, {100, 100}, true, {50, 50}, {150, 150}, {{75, 75}, {75, 45}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        auto* outer = AddSwatch("Mask", c.outerFrom, c.outerTo, kRed);
        outer->clip = true;
        // An unpainted mask adds only its clip, so red can't be mistaken for a part of the flood.
        outer->paint = false;
        engine::Transform* under = outer->transform();
        if (c.inner) {
            auto* inner = AddSwatch("Inner Mask", c.innerFrom, c.innerTo, kRed, under);
            inner->clip = true;
            inner->paint = false;
            under = inner->transform();
        }
        AddSwatch("Flood", {0, 0}, {320, 180}, kGreen, under);
        AddSwatch("After", {200, 120}, {320, 180}, kBlue);  // the clip is gone by then
        auto f = Frame();
        EXPECT_EQ(At(*f, int(c.painted[0].x), int(c.painted[0].y)), ToRgb(kGreen));
        EXPECT_EQ(At(*f, int(c.painted[1].x), int(c.painted[1].y)), Background());
        EXPECT_EQ(At(*f, 300, 170), ToRgb(kBlue));
    }
}

// The two masks have no pixel in common. An empty intersection has to stay empty and not count as
// having no clip; the points checked lie in A alone, in B alone and in neither.
TEST_F(RendererTest, ClipsThatDoNotMeetShowNothing) {
    auto* a = AddSwatch("A", {0, 0}, {50, 50}, kRed);
    a->clip = true;
    a->paint = false;
    auto* b = AddSwatch("B", {100, 100}, {150, 150}, kRed, a->transform());
    b->clip = true;
    b->paint = false;
    AddSwatch("Flood", {0, 0}, {320, 180}, kGreen, b->transform());
    auto f = Frame();
    for (Vec2 p : {Vec2{25, 25}, Vec2{125, 125}, Vec2{200, 20}})
        EXPECT_EQ(At(*f, int(p.x), int(p.y)), Background());
}

TEST_F(RendererTest, AlphaMultipliesDownTheTree) {
    struct Case {
        std::vector<float> groups;
        float tint;
        int expected;  // white over the grey background
    };
    // Expected is 128 + 127 * alpha, where alpha is the product of the groups and the tint. One
    // half gives about 191, and a quarter gives about 160 whether it comes from two groups or from
    // one group and the tint. A group at 0 leaves the background.
    const Case cases[] = {
        {{}, 1, 255}, {{0.5f}, 1, 191}, {{0.5f, 0.5f}, 1, 160}, {{0.5f}, 0.5f, 160}, {{0}, 1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups.size() << " groups, tint alpha " << c.tint);
        World::Reset();
        engine::Transform* parent = nullptr;
        // Each group becomes the parent of the next, so their alphas multiply. With no groups the
        // parent stays null and White is a root.
        for (float a : c.groups) {
            auto* g = AddSwatch("Group", {0, 0}, {320, 180}, kWhite, parent);
            g->paint = false;
            g->groupAlpha = a;
            parent = g->transform();
        }
        AddSwatch("White", {0, 0}, {100, 100}, {1, 1, 1, c.tint}, parent);
        // Drawn after the groups have been left, so it is pure white only if every pushed alpha
        // was popped again.
        AddSwatch("Sibling", {200, 0}, {300, 100}, kWhite);  // outside every group
        auto f = Frame();
        EXPECT_TRUE(Near(At(*f, 50, 50), {c.expected, c.expected, c.expected})) << At(*f, 50, 50);
        EXPECT_EQ(At(*f, 250, 50), ToRgb(kWhite));
    }
}

TEST_F(RendererTest, TurnedQuadsCoverTheirTurnedShape) {
    // A bar 200 wide and 20 high about the centre, turned upright.
    auto* bar = AddSwatch("Bar", {60, 80}, {260, 100}, kRed);
    // The centre is (160, 90), so upright the bar covers x from 150 to 170 and runs past the top
    // and bottom of the screen. The points at x = 240 and x = 80 were on the bar before the turn.
    bar->angle = 90;
    auto f = Frame();
    EXPECT_EQ(At(*f, 160, 160), ToRgb(kRed));
    EXPECT_EQ(At(*f, 160, 20), ToRgb(kRed));
    EXPECT_EQ(At(*f, 240, 90), Background());
    EXPECT_EQ(At(*f, 80, 90), Background());

    // At 45 degrees the bar rises to the right. (210, 140) is about 71 pixels from the centre,
    // within the half length of 100; (210, 40) would be red instead if the angle turned clockwise.
    bar->angle = 45;
    f = Frame();
    EXPECT_EQ(At(*f, 160 + 50, 90 + 50), ToRgb(kRed));
    EXPECT_EQ(At(*f, 160 + 50, 90 - 50), Background());
}

// A big screen's turned picture: the software triangles' texture steps must not overflow
// (they read outside the picture, or crash, from about 1,250 pixels high).
TEST_F(RendererTest, BigTurnedPicturesOnABigScreenShowTheirOwnPixels) {
    // The height is above the limit named above. The poster measures 1800 x 1400 about the
    // screen's centre, (1280, 720), which is where the sample points are turned from.
    Screen::SetSize(2560, 1440);
    auto halves = std::make_shared<Texture>(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            // Three bytes a pixel: the left half is red and the right half blue, so a texture step
            // that goes wrong shows up as the other colour.
            uint8_t* p = halves->rgb().data() + (size_t(y) * 1024 + x) * 3;
            p[0] = x < 512 ? 255 : 0;
            p[2] = x < 512 ? 0 : 255;
        }
    for (float angle : {0.0f, 7.0f, 30.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(angle);
        World::Reset();
        auto* s = AddSwatch("Poster", {380, 20}, {2180, 1420}, kWhite);
        s->picture = halves;
        s->angle = angle;
        auto f = Frame();
        const float c = std::cos(angle * engine::kDeg2Rad), n = std::sin(angle * engine::kDeg2Rad);
        // Points of the picture's own frame, a quarter and three quarters across.
        for (float across : {-700.0f, -450.0f, -200.0f, 200.0f, 450.0f, 700.0f})
            for (float up : {-600.0f, -300.0f, 0.0f, 300.0f, 600.0f}) {
                // The same turn as Swatch::Quad. At 90 degrees the point 700 to the left of the
                // centre lands at (1280, 20) and must still be red. No sample is closer than 200
                // pixels to the seam, so blending there can't affect the result.
                const int x = int(std::lround(1280 + across * c - up * n));
                const int y = int(std::lround(720 + across * n + up * c));
                // A turned poster reaches past the screen: at 30 degrees the point (700, 600)
                // lands at y = 1590, where there is no pixel to read.
                if (x < 0 || y < 0 || x >= 2560 || y >= 1440) continue;
                EXPECT_EQ(At(*f, x, y), ToRgb(across < 0 ? kRed : kBlue)) << across << ", " << up;
            }
    }
}

TEST_F(RendererTest, SpritesThatCannotBeShownGetAPlaceholderAndOneError) {
    WriteAsset("sprites/kitchen/broken.png", "not a picture at all");
    struct Case {
        const char* sprite;
        const char* error;
    };
    // The first file is never written; the second exists but holds no picture. Both have to end in
    // the same placeholder.
    const Case cases[] = {
        {"sprites/kitchen/nowhere", "sprite not found: sprites/kitchen/nowhere"},
        {"sprites/kitchen/broken", "sprite sprites/kitchen/broken: cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        World::Reset();
        // Cleared for each case, so the count of errors below is this sprite's alone.
        engine::Log::Reset();
        engine::Log::ExpectError(c.error);
        auto* s = AddSwatch("Pan", {20, 20}, {220, 160}, kWhite);
        s->sprite = c.sprite;
        std::shared_ptr<Texture> f;
        for (int i = 0; i < 3; ++i) {
            // Headless steps draw only on request, so each of the three needs its own. Together
            // with the resized draw below that makes four draws and still a single error.
            Renderer::RequestFrame();
            World::Step(1.0 / 60);
            f = Renderer::LastFrame();
        }
        s->to = {300, 170};  // another size is no new sprite
        f = Frame();
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        EXPECT_NE(engine::Log::Errors()[0].find(c.error), std::string::npos) << engine::Log::Errors()[0];
        // The placeholder's fill is high in red and blue and low in green. Only ranges are
        // checked, so its exact shade may change without breaking the test.
        const Rgb corner = At(*f, 25, 25);
        EXPECT_GT(corner.r, 200);
        EXPECT_LT(corner.g, 120);
        EXPECT_GT(corner.b, 150);
        // The label: darker pixels across the middle.
        int label = 0;
        // Row 95 is the middle of the resized quad, which spans 20 to 170. The fill's red is above
        // 200, so pixels below 150 belong to the label.
        for (int x = 60; x < 260; ++x) label += At(*f, x, 95).r < 150;
        EXPECT_GT(label, 3);
    }
}

TEST_F(RendererTest, SvgSpritesAreRasterisedInTheirColours) {
    WriteAsset("sprites/food/leaf.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
               R"(<rect x="0" y="0" width="20" height="20" fill="#7BC96F"/>)"
               R"(<rect x="20" y="0" width="20" height="20" fill="#E8553B"/></svg>)");
    // The 40 x 20 drawing fills 160 x 80, so each coloured half is 80 pixels wide and the samples
    // at x = 40 and x = 120 fall in the middle of the halves.
    auto* s = AddSwatch("Leaf", {0, 0}, {160, 80}, kWhite);
    s->sprite = "sprites/food/leaf";
    auto f = Frame();
    EXPECT_TRUE(Near(At(*f, 40, 40), {0x7B, 0xC9, 0x6F})) << At(*f, 40, 40);
    EXPECT_TRUE(Near(At(*f, 120, 40), {0xE8, 0x55, 0x3B})) << At(*f, 120, 40);
    EXPECT_EQ(At(*f, 200, 40), Background());

    // Tinted, and drawn bigger (another raster size).
    s->to = {320, 160};
    s->color = {1, 1, 1, 0.5f};
    f = Frame();
    // At half alpha each channel is the mean of the leaf and the grey of 128, for example (123 +
    // 128) / 2 = 125 for red. The wider tolerance takes up the rounding of both the raster and the
    // blend.
    const Rgb half{(0x7B + 128) / 2, (0xC9 + 128) / 2, (0x6F + 128) / 2};
    EXPECT_TRUE(Near(At(*f, 80, 80), half, 3)) << At(*f, 80, 80);
}

TEST_F(RendererTest, PicturesKeepTheirRowsTheRightWayUp) {
    // Top row red, green; bottom row blue, white.
    auto checker = std::make_shared<Texture>(2, 2);
    // Rows go from the top down, as Texture stores them, so the first two pixels are the upper
    // ones.
    const uint8_t px[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::copy(std::begin(px), std::end(px), checker->rgb().begin());
    std::string why;
    std::filesystem::create_directories(assets.path / "sprites");
    ASSERT_TRUE(engine::Capture::WritePng(*checker, (assets.path / "sprites/checker.png").string(), why))
        << why;
    // The same pixels reach the renderer in three ways: through a PNG file, through a sprite made
    // from the texture, and as a raw picture. A row order that differs in one of them fails only
    // that case.
    const engine::Sprite fromTexture = Texture::MakeSprite(checker);

    struct Case {
        const char* name;
        std::string sprite;
        bool asPicture;
        bool mirrored;
        float angle;
        Color upperLeft, upperRight, lowerLeft, lowerRight;
    };
    // The last case combines both changes: mirroring gives green, red over white, blue, and half a
    // turn then swaps opposite corners, which gives blue, white over red, green.
    const Case cases[] = {
        {"png file", "sprites/checker", false, false, 0, kRed, kGreen, kBlue, kWhite},
        {"texture sprite", fromTexture.path(), false, false, 0, kRed, kGreen, kBlue, kWhite},
        {"raw picture", "", true, false, 0, kRed, kGreen, kBlue, kWhite},
        {"mirrored", "sprites/checker", false, true, 0, kGreen, kRed, kWhite, kBlue},
        {"half a turn", "sprites/checker", false, false, 180, kWhite, kBlue, kGreen, kRed},
        {"half a turn, mirrored", fromTexture.path(), false, true, 180, kBlue, kWhite, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        // Swapping the x values of from and to makes the quad's corners run from right to left,
        // which mirrors the picture without moving the area it covers.
        auto* s = c.mirrored ? AddSwatch("Checker", {200, 0}, {0, 100}, kWhite)
                             : AddSwatch("Checker", {0, 0}, {200, 100}, kWhite);
        s->sprite = c.sprite;
        s->angle = c.angle;
        if (c.asPicture) s->picture = checker;
        auto f = Frame();
        EXPECT_EQ(At(*f, 50, 75), ToRgb(c.upperLeft));
        EXPECT_EQ(At(*f, 150, 75), ToRgb(c.upperRight));
        EXPECT_EQ(At(*f, 50, 25), ToRgb(c.lowerLeft));
        EXPECT_EQ(At(*f, 150, 25), ToRgb(c.lowerRight));
    }

    // Part of the picture: its bottom right quarter fills the quad.
    World::Reset();
    auto* part = AddSwatch("Part", {0, 0}, {200, 100}, kWhite);
    part->sprite = "sprites/checker";
    // Left, bottom, right, top, with v counted from the bottom: this selects the white pixel.
    // Counted from the top it would be the green one. Opposite corners are read to show that it
    // fills the whole quad.
    part->uv = {0.5f, 0, 1, 0.5f};
    auto f = Frame();
    EXPECT_EQ(At(*f, 20, 80), ToRgb(kWhite));
    EXPECT_EQ(At(*f, 180, 20), ToRgb(kWhite));
}

TEST_F(RendererTest, ChangedTexturesAreUploadedAgain) {
    auto t = std::make_shared<Texture>(1, 1);
    t->rgb() = {255, 0, 0};
    auto* s = AddSwatch("Photo", {0, 0}, {100, 100}, kWhite);
    s->sprite = Texture::MakeSprite(t).path();
    EXPECT_EQ(At(*Frame(), 50, 50), ToRgb(kRed));
    // The pixels change in place, in the same Texture and at the same size, so version has to be
    // raised after the write and before the next draw to mark them as new.
    t->rgb() = {0, 0, 255};
    ++t->version;
    EXPECT_EQ(At(*Frame(), 50, 50), ToRgb(kBlue));
}

// The bounding box of the pixels that differ from the background.
struct Box {
    // The start values are inside out, so the first painted pixel sets all four sides, and a box
    // that never met one still has x1 = -1. Both ends are inclusive.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};
// Compares exactly with the background, so even the faint edge pixels of letters widen the box.
Box Painted(const Texture& f) {
    Box b;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (!(At(f, x, y) == Background())) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    return b;
}

TEST_F(RendererTest, TextDrawsInsideItsQuadWhereItIsAligned) {
    struct Case {
        engine::TextAnchor alignment;
        bool left, right, low, high;  // which half of the quad the text keeps to
    };
    // A flag that is set requires the whole text to stay in that half, not just its middle. The
    // centred case sets none and is checked by its horizontal centre instead.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, true, false, false, true},
        {engine::TextAnchor::MiddleCenter, false, false, false, false},
        {engine::TextAnchor::LowerRight, false, true, true, false},
    };
    const Vec2 from{20, 20}, to{300, 160};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        World::Reset();
        auto* s = AddSwatch("Label", from, to, kWhite);
        s->text = "Yummy!";
        // The screen here is 180 pixels high, so 60 units come to 15 pixels.
        s->style.fontSize = 60;  // UI units: a quarter of the screen's 720-unit height is 180 pixels
        s->style.alignment = c.alignment;
        auto f = Frame();
        const Box b = Painted(*f);
        ASSERT_FALSE(b.empty());
        EXPECT_GE(b.x0, from.x);
        EXPECT_LT(b.x1, to.x);
        EXPECT_GE(b.y0, from.y);
        EXPECT_LT(b.y1, to.y);
        // The middle of the quad, (160, 90), is what the halves are measured against.
        const float mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
        if (c.left) {
            EXPECT_LT(b.x1, mx);
        }
        if (c.right) {
            EXPECT_GT(b.x0, mx);
        }
        if (c.low) {
            EXPECT_LT(b.y1, my);
        }
        if (c.high) {
            EXPECT_GT(b.y0, my);
        }
        if (!c.left && !c.right) {
            EXPECT_NEAR((b.x0 + b.x1) / 2.0, mx, 6);
        }
    }
}

// At 40 units the letters are about 10 pixels high, far too large for this sentence to fit on one
// line of 120 pixels. The box must stay within the quad, and the check for an empty box keeps text
// that was cut away altogether from passing.
TEST_F(RendererTest, TextLongerThanItsQuadWrapsAndIsCut) {
    auto* s = AddSwatch("Label", {100, 60}, {220, 120}, kWhite);
    s->text = "Supercalifragilistic tea with lots and lots of milk";
    s->style.fontSize = 40;
    auto f = Frame();
    const Box b = Painted(*f);
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.x0, 100);
    EXPECT_LT(b.x1, 220);
    EXPECT_GE(b.y0, 60);
    EXPECT_LT(b.y1, 120);
}

// The quad is the whole screen, so neither size of this short word is wrapped or cut. The
// tolerance of 4 allows for glyph widths and soft edges that round to whole pixels.
TEST_F(RendererTest, TextGrowsWithItsScale) {
    auto* s = AddSwatch("Label", {0, 0}, {320, 180}, kWhite);
    s->text = "Go";
    s->style.fontSize = 40;
    const Box small = Painted(*Frame());
    s->style.scale = 2;
    const Box big = Painted(*Frame());
    ASSERT_FALSE(small.empty());
    EXPECT_NEAR(double(big.x1 - big.x0), 2.0 * (small.x1 - small.x0), 4);
}

TEST_F(RendererTest, NoticeShowsOverEverythingNearTheBottom) {
    AddSwatch("Wall", {0, 0}, {320, 180}, kGreen);
    engine::Notice::Show("No internet connection");
    World::Step(0.5);  // past the fade in
    auto f = Frame();
    EXPECT_EQ(At(*f, 160, 170), ToRgb(kGreen));
    // Counted over the lower half of the screen: the wall's green is 255, so green below 100 means
    // the notice's dark panel, and pixels bright in all channels are its text. The corner at (2,
    // 2) must stay clear of the panel.
    int dark = 0, white = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 320; ++x) {
            const Rgb p = At(*f, x, y);
            dark += p.g < 100;
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(dark, 200);
    EXPECT_GT(white, 20);
    EXPECT_EQ(At(*f, 2, 2), ToRgb(kGreen));

    // Half a second has passed already, so this step takes the notice beyond its full time.
    World::Step(engine::Notice::kSeconds);  // gone
    f = Frame();
    for (int x = 0; x < 320; x += 7) EXPECT_EQ(At(*f, x, 30), ToRgb(kGreen));
}

TEST_F(RendererTest, HeadlessDrawsOnlyWhenAFrameIsWanted) {
    auto* s = AddSwatch("Dot", {0, 0}, {50, 50}, kRed);
    // The counter runs on across draws, so the checks compare it with this starting value.
    const long before = Renderer::framesDrawn();
    World::Step(1.0 / 60);
    World::Step(1.0 / 60);
    EXPECT_EQ(Renderer::framesDrawn(), before);

    // One request is served by the next step and used up by it; the step after ReadScreen must not
    // draw again.
    engine::Capture::RequestFrame();
    World::Step(1.0 / 60);
    EXPECT_EQ(Renderer::framesDrawn(), before + 1);
    // Read in the same frame: that drawing, not another.
    EXPECT_EQ(At(*engine::Capture::ReadScreen(), 10, 10), ToRgb(kRed));
    EXPECT_EQ(Renderer::framesDrawn(), before + 1);

    World::Step(1.0 / 60);
    EXPECT_EQ(Renderer::framesDrawn(), before + 1);
    // A frame read later shows the scene as it is then.
    s->color = kBlue;
    World::Step(1.0 / 60);
    EXPECT_EQ(At(*engine::Capture::ReadScreen(), 10, 10), ToRgb(kBlue));

    Renderer::SetDrawEveryFrame(true);
    const long every = Renderer::framesDrawn();
    World::Step(1.0 / 60);
    World::Step(1.0 / 60);
    // The switch is set on the renderer and not on the test's own objects, so it is turned off
    // again here.
    Renderer::SetDrawEveryFrame(false);
    EXPECT_EQ(Renderer::framesDrawn(), every + 2);
}

TEST_F(RendererTest, TheFrameFollowsTheScreenSize) {
    AddSwatch("Corner", {150, 70}, {200, 100}, kRed);
    // The size changes after the swatch was added. Swatch::Quad converts its pixels at draw time,
    // so the swatch still ends exactly at the new top right corner.
    Screen::SetSize(200, 100);
    auto f = Frame();
    ASSERT_EQ(f->width(), 200);
    ASSERT_EQ(f->height(), 100);
    EXPECT_EQ(At(*f, 199, 99), ToRgb(kRed));
    EXPECT_EQ(At(*f, 100, 50), Background());
}

// Sizes are rounded up to a bucket, from 16 at the least to 4096 at the most, so nearby sizes
// share a raster: 100 and 101 both give 112.
TEST_F(RendererTest, SpriteRasterSizesStepInBuckets) {
    EXPECT_EQ(engine::SpriteCache::Bucket(0), 16);
    EXPECT_EQ(engine::SpriteCache::Bucket(100), 112);
    EXPECT_EQ(engine::SpriteCache::Bucket(101), 112);
    EXPECT_EQ(engine::SpriteCache::Bucket(1 << 20), 4096);
    // A bucket may never be smaller than the size asked for, up to the cap, nor more than a
    // quarter larger plus one pixel, except at the floor of 16. For 100 that allows anything from
    // 100 to 126.
    for (float px = 1; px < 5000; px *= 1.07f) {
        const int b = engine::SpriteCache::Bucket(px);
        EXPECT_GE(float(b), std::min(px, 4096.0f));
        EXPECT_LE(float(b), std::max(16.0f, px * 1.25f + 1));
    }
}

// A frame drawn now and then makes its new pictures side by side before it draws: each once,
// in its own colour.
TEST_F(RendererTest, AFramesNewPicturesAreMadeTogetherOnce) {
    const char* colours[] = {"#E8553B", "#7BC96F", "#3B6FE8", "#F0C020", "#A040C0"};
    const Rgb expected[] = {
        {0xE8, 0x55, 0x3B}, {0x7B, 0xC9, 0x6F}, {0x3B, 0x6F, 0xE8}, {0xF0, 0xC0, 0x20}, {0xA0, 0x40, 0xC0}};
    for (int i = 0; i < 5; ++i)
        WriteAsset("sprites/food/dot" + std::to_string(i) + ".svg",
                   std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)") +
                       R"(<rect x="0" y="0" width="10" height="10" fill=")" + colours[i] + R"("/></svg>)");
    for (int i = 0; i < 5; ++i) {
        // Two of each at the same size: one picture.
        for (int j = 0; j < 2; ++j)
            AddSwatch("Dot", {float(i * 50), float(j * 50)}, {float(i * 50 + 40), float(j * 50 + 40)}, kWhite)
                ->sprite = "sprites/food/dot" + std::to_string(i);
    }
    // Read before the first draw, since the counter is cumulative. Ten swatches share five files
    // at one size, 40 x 40, so five rasters are expected.
    const long before = Renderer::spritesRasterised();
    auto f = Frame();
    EXPECT_EQ(Renderer::spritesRasterised() - before, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE(Near(At(*f, i * 50 + 20, j * 50 + 20), expected[i])) << i << ", " << j;
    f = Frame();
    EXPECT_EQ(Renderer::spritesRasterised() - before, 5) << "nothing new the second time";
}

// Pictures are rasterised at the size they are drawn, so they copy without scaling; in the
// window a size that moves is drawn from a picture at least as big until it holds still a
// few frames.
TEST_F(RendererTest, SpritesAreRasterisedAtTheSizeTheyAreDrawn) {
    WriteAsset("sprites/food/leaf.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
               R"(<rect x="0" y="0" width="40" height="20" fill="#7BC96F"/></svg>)");
    // The surface only gives the renderer something to draw on; the test looks at texture sizes
    // and never at these pixels.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    auto size = [](SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::to_string(w) + " x " + std::to_string(h);
    };
    const engine::Sprite leaf("sprites/food/leaf");
    {
        // The cache lives in an inner scope so that it is gone before the renderer. SDL frees a
        // renderer's textures along with it, so they must not outlive it in the cache.
        engine::SpriteCache cache;
        cache.Bind(renderer);
        // Standing alone (headless): every size its own, a stretched one too.
        EXPECT_EQ(size(cache.File(leaf, 160, 80)), "160 x 80");
        // Fractions round to the nearest pixel, and the next line's 90 x 20 shows that the
        // drawing's own 2:1 shape is not kept.
        EXPECT_EQ(size(cache.File(leaf, 99.6f, 50.2f)), "100 x 50");
        EXPECT_EQ(size(cache.File(leaf, 90, 20)), "90 x 20");
        const long made = cache.rasterised();
        EXPECT_EQ(size(cache.File(leaf, 160, 80)), "160 x 80");
        EXPECT_EQ(cache.rasterised(), made);

        cache.Clear();
        cache.Bind(renderer);
        // From here on sizes count as moving. EndFrame marks where one frame stops and the next
        // begins, so the calls to it are part of what is tested.
        cache.SetFollowMotion(true);
        EXPECT_EQ(size(cache.File(leaf, 160, 80)), "160 x 80") << "the first of its file";
        cache.EndFrame();
        EXPECT_EQ(size(cache.File(leaf, 120, 60)), "160 x 80") << "moving: the bigger one";
        cache.EndFrame();
        // 200 x 100 no longer fits in 160 x 80, so both sides go up to their buckets, 224 and 112.
        EXPECT_EQ(size(cache.File(leaf, 200, 100)), "224 x 112") << "moving past it: a bucket up";
        cache.EndFrame();
        // A size passed through for a frame or two is no size held still.
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_EQ(size(cache.File(leaf, 200, 100)), "224 x 112") << "frame " << frame;
            EXPECT_EQ(size(cache.File(leaf, 200, 100)), "224 x 112") << "the same frame drawn again";
            cache.EndFrame();
        }
        EXPECT_EQ(size(cache.File(leaf, 200, 100)), "200 x 100") << "held still";
        // Warm makes the exact size ahead of its use and returns whether it had to. The first draw
        // at 300 x 150 then gets that picture at once, with no wait for the size to hold still and
        // no new raster.
        EXPECT_TRUE(cache.Warm(leaf, 300, 150));
        EXPECT_FALSE(cache.Warm(leaf, 300, 150)) << "there already";
        const long warmed = cache.rasterised();
        cache.EndFrame();
        EXPECT_EQ(size(cache.File(leaf, 300, 150)), "300 x 150");
        EXPECT_EQ(cache.rasterised(), warmed);
    }
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
