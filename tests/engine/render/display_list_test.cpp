/*
 * Tests how a list of drawing operations is compared with that of the frame before, so that just
 * the changed area needs drawing again. The first tests check the box computed by Changed and its
 * widening by Settle, with plain numbers and no renderer. The fixture then tests the whole path: a
 * scene is drawn, changed and drawn again, and the result must equal, pixel for pixel, a frame
 * drawn after Invalidate.
 */
#include "engine/render/display_list.h"

#include <gtest/gtest.h>

#include <functional>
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

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

// An SDL_Rect is a corner with a size, a Box two corners: {10, 10, 20, 20} covers (10, 10)..(30,
// 30). The one clip applies to all the fills.
DisplayList Fills(const std::vector<std::pair<SDL_Rect, SDL_Color>>& fills, Box clip = {0, 0, 100, 100}) {
    DisplayList list;
    list.Begin(100, 100);
    for (const auto& [r, c] : fills) list.Fill(r, c, clip);
    return list;
}

TEST(DisplayListTest, WhatChangedIsWhereEitherFrameDrawsDifferently) {
    const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255}, dim{0, 0, 0, 128};
    const SDL_Rect under{0, 0, 100, 100}, a{10, 10, 20, 20}, b{60, 60, 10, 10};
    struct Case {
        const char* name;
        std::vector<std::pair<SDL_Rect, SDL_Color>> before, after;
        Box expected;
    };
    // The expected box encloses the old and new places of what differs. In "moved", 10..30 by
    // 10..30 and 20..40 by 15..35 join to (10, 10)..(40, 35). In "gone", b still matches although
    // it moves up in the list. A dim over everything adds nothing while it stays the same itself,
    // and an empty box means there is nothing to draw.
    const Case cases[] = {
        {"the same", {{under, red}, {a, blue}}, {{under, red}, {a, blue}}, {}},
        {"moved", {{under, red}, {a, blue}}, {{under, red}, {{20, 15, 20, 20}, blue}}, {10, 10, 40, 35}},
        {"recoloured under a dim", {{a, red}, {under, dim}}, {{a, blue}, {under, dim}}, {10, 10, 30, 30}},
        {"gone", {{under, red}, {a, blue}, {b, blue}}, {{under, red}, {b, blue}}, {10, 10, 30, 30}},
        {"drawn in the other order", {{a, red}, {b, blue}}, {{b, blue}, {a, red}}, {10, 10, 30, 30}},
        {"the same twice, one moved", {{a, blue}, {a, blue}}, {{a, blue}, {b, blue}}, {10, 10, 70, 70}},
        {"off the screen", {{under, red}}, {{under, red}, {{200, 200, 10, 10}, blue}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayList::Changed(Fills(c.before), Fills(c.after)), c.expected);
    }
    // A clip of its own changes what an op draws.
    EXPECT_EQ(DisplayList::Changed(Fills({{a, red}}, {0, 0, 15, 100}), Fills({{a, red}}, {0, 0, 25, 100})),
              (Box{10, 10, 25, 30}));
    // Another screen size: all of it.
    DisplayList wide;
    // Neither list draws anything, yet the new size alone makes the whole screen count as changed.
    wide.Begin(200, 100);
    EXPECT_EQ(DisplayList::Changed(Fills({}), wide), (Box{0, 0, 200, 100}));
}

TEST(DisplayListTest, WhatIsDrawnAgainTakesInWholeWhatSamplesFromItsEdge) {
    // Triangles sample from where their clip starts: met at all, they are drawn whole.
    DisplayList list;
    list.Begin(100, 100);
    const SDL_Color c{255, 255, 255, 255};
    const SDL_Vertex v[3] = {{{20, 20}, c, {0, 0}}, {{60, 20}, c, {0, 0}}, {{20, 50}, c, {0, 0}}};
    const int idx[3] = {0, 1, 2};
    list.Triangles(nullptr, v, 3, idx, 3, {0, 0, 100, 100});
    list.Fill({80, 80, 10, 10}, c, {0, 0, 100, 100});
    // The corners span 20..60 by 20..50, and the result is a pixel wider on each side. The box
    // asked for lies beyond the slanted edge but inside that span, so the bounds decide, not the
    // triangle's own area.
    EXPECT_EQ(list.Settle({50, 40, 55, 45}), (Box{19, 19, 61, 51}));
    EXPECT_EQ(list.Settle({80, 80, 90, 90}), (Box{80, 80, 90, 90})) << "a fill is drawn cut";
    EXPECT_EQ(list.Settle({0, 0, 0, 0}), Box{});
}

// A scene drawn frame after frame, only what changed drawn again, must show what the same
// scene drawn whole shows, whatever changed.
class DrawnAgainTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Two bands of 32 by 18 are stretched over 360 by 200, an uneven scale, so sampling from a
        // wrong start can show at their seam.
        WriteAsset("sprites/ui/backdrop.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="18">)"
                                              R"(<rect width="32" height="9" fill="#3B6FE8"/>)"
                                              R"(<rect y="9" width="32" height="9" fill="#F0C020"/></svg>)");
        WriteAsset("sprites/food/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                           R"(<circle cx="5" cy="5" r="4" fill="#E8553B"/></svg>)");
    }

    static void ExpectSame(const Texture& drawn, const Texture& whole) {
        ASSERT_EQ(drawn.width(), whole.width());
        ASSERT_EQ(drawn.height(), whole.height());
        // The counter is raised just for pixels that differ, so the first of them sets firstX and
        // firstY. The message below is built when the check fails, and by then both are set.
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!(At(drawn, x, y) == At(whole, x, y)) && differ++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differ, 0) << "first at " << firstX << ", " << firstY << ": " << At(drawn, firstX, firstY)
                             << " where drawn whole " << At(whole, firstX, firstY);
    }
};

TEST_F(DrawnAgainTest, AChangeAnywhereShowsAsIfDrawnWhole) {
    // The swatches belong to the world, so these pointers are good until the World::Reset of the
    // next row.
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
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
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
             s.photo->picture->rgb().assign(s.photo->picture->rgb().size(), 200);
             // The pixels change inside the same texture object, so its pointer and size stay
             // equal and the version has to tell the frames apart.
             ++s.photo->picture->version;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Scene s{};
        s.backdrop = AddSwatch("Backdrop", {-20, -10}, {340, 190}, {1, 1, 1, 1});
        s.backdrop->sprite = "sprites/ui/backdrop";
        s.dot = AddSwatch("Dot", {20, 20}, {60, 60}, {1, 1, 1, 1});
        s.dot->sprite = "sprites/food/dot";
        s.box = AddSwatch("Box", {100, 40}, {160, 90}, kRed);
        s.turned = AddSwatch("Turned", {120, 60}, {200, 120}, {1, 1, 1, 1});
        s.turned->sprite = "sprites/food/dot";
        s.turned->angle = 20;
        s.dim = AddSwatch("Dim", {80, 0}, {320, 110}, {0, 0, 0, 0.6f});
        s.clip = AddSwatch("Clip", {220, 100}, {300, 170}, {1, 1, 1, 1});
        s.clip->clip = true;
        s.clip->paint = false;
        // A child of the clip that reaches past it on all four sides: 180..320 by 90..180 against
        // 220..300 by 100..170. Moving the clip therefore changes what shows of a swatch that has
        // not changed itself.
        s.clipped = AddSwatch("Clipped", {180, 90}, {320, 180}, kGreen, s.clip->transform());
        s.label = AddSwatch("Label", {10, 120}, {150, 170}, {1, 1, 1, 1});
        s.label->text = "Soup";
        s.photo = AddSwatch("Photo", {243, 7}, {304, 50}, {1, 1, 1, 1});
        // 7 by 5 pixels stretched over 61 by 43, again an uneven scale. The bytes run 0, 37, 74
        // and wrap at 256, so neighbouring pixels differ and a shifted sample stands out.
        s.photo->picture = std::make_shared<Texture>(7, 5);
        for (size_t i = 0; i < s.photo->picture->rgb().size(); ++i) s.photo->picture->rgb()[i] = uint8_t(i * 37);
        // The first frame is what the changed one is compared with; without it the second would
        // have nothing to build on. No step runs between the last two frames, so they show the
        // same scene and may differ just in how much was drawn.
        Frame();
        World::Step(1.0 / 60);
        c.change(s);
        auto drawn = Frame();
        Renderer::Invalidate();
        auto whole = Frame();
        ExpectSame(*drawn, *whole);
    }
}

}  // namespace
