/*
 * Checks that an SVG drawn to pixels in several bands matches the same picture drawn in one go,
 * and that pictures which cannot be split still come out as one piece. Each test writes its SVG to
 * a temporary folder, hands the path and a box size to a raster, makes the bands and takes the
 * finished surface. Read then turns that surface into plain pixel values to compare.
 */
#include "engine/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "render_test_support.h"

namespace {

using engine::SvgRaster;

// Stripes across and down at whole pixels, and a disc whose edge is smoothed.
constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="-100 -50 800 600">)"
    R"(<rect x="-100" y="-50" width="800" height="600" fill="#FFF4DC"/>)"
    R"(<rect x="-100" y="101" width="800" height="37" fill="#3B6FE8"/>)"
    R"(<rect x="250" y="-50" width="40" height="600" fill="#E8553B"/>)"
    R"(<circle cx="300" cy="250" r="180" fill="#7BC96F"/></svg>)";

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
};

// Takes over the surface: it and the converted copy are both freed here, so Take() can be passed
// straight in. A null surface gives empty Pixels with a w of 0.
Pixels Read(SDL_Surface* s) {
    Pixels p;
    if (!s) return p;
    // One fixed format makes the shifts given to Channel hold whatever the raster produces:
    // 0xFF3B6FE8 shifted by 16 gives 0x3B, the red.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    p.w = c->w, p.h = c->h;
    // Rows are copied one by one because pitch, the bytes from one row to the next, may be larger
    // than w * 4.
    for (int y = 0; y < c->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
        p.argb.insert(p.argb.end(), row, row + c->w);
    }
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    return p;
}

int Channel(uint32_t v, int shift) {
    return int((v >> shift) & 0xFF);
}

class SvgRasterTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir.path / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    render_test::TempDir dir;
};

TEST_F(SvgRasterTest, ABigPictureMadeInBandsShowsWhatItShowsMadeWhole) {
    const std::string file = Write("big.svg", kPicture);
    // At its own size and fitted into a smaller box of another shape.
    for (auto [w, h] : {std::pair{800, 600}, std::pair{700, 640}, std::pair{900, 450}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        SvgRaster whole(file, w, h);
        whole.Make(0);
        const Pixels one = Read(whole.Take());
        SvgRaster cut(file, w, h);
        const int bands = cut.Plan();
        ASSERT_GE(bands, 2);
        // With 3 bands this makes 2, then 1, then 0.
        for (int b = bands; b-- > 0;) cut.Make(b);  // in any order
        const Pixels many = Read(cut.Take());
        // The sizes must agree first, since the code below indexes both arrays with positions
        // worked out from one.
        ASSERT_EQ(many.w, one.w);
        ASSERT_EQ(many.h, one.h);
        int worst = 0;
        for (size_t i = 0; i < one.argb.size(); ++i)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(Channel(one.argb[i], shift) - Channel(many.argb[i], shift)));
        // The disc's smoothed edge may be sampled a hair differently; nothing more.
        EXPECT_LE(worst, 8);
        // The stripes land on the same rows and columns.
        const int row = int(std::lround((101 + 50) * one.h / 600.0)) + 2, column = one.w / 2;
        // In a result 600 rows high the blue stripe starts at row 151, so row 153 and column 5 lie
        // just inside it.
        EXPECT_EQ(many.argb[size_t(row) * one.w + 5], one.argb[size_t(row) * one.w + 5]);
        EXPECT_EQ(many.argb[size_t(one.h - 3) * one.w + column], one.argb[size_t(one.h - 3) * one.w + column]);
    }
}

TEST_F(SvgRasterTest, WhatCannotBeCutEvenlyIsMadeWhole) {
    struct Case {
        const char* name;
        std::string root;
        int w, h;
    };
    const Case cases[] = {
        {"small", R"(width="800" height="600" viewBox="0 0 800 600")", 100, 80},
        {"no view box", R"(width="800" height="600")", 800, 600},
        {"stretched", R"(width="800" height="600" viewBox="0 0 400 600")", 800, 600},
        {"aligned", R"(width="800" height="600" viewBox="0 0 800 600" preserveAspectRatio="xMinYMin")", 800, 600},
        {"in other units", R"(width="8in" height="6in" viewBox="0 0 800 600")", 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(std::string(c.name) + ".svg",
                                       R"(<svg xmlns="http://www.w3.org/2000/svg" )" + c.root +
                                           R"(><rect width="800" height="600" fill="#3B6FE8"/></svg>)");
        SvgRaster raster(file, c.w, c.h);
        // A plan of 1 means that the single Make(0) below finishes the picture.
        EXPECT_EQ(raster.Plan(), 1);
        raster.Make(0);
        const Pixels p = Read(raster.Take());
        EXPECT_GT(p.w, 0) << "made whole all the same";
    }
    SvgRaster missing((dir.path / "none.svg").string(), 800, 600);
    EXPECT_EQ(missing.Plan(), 1);
    // A file that is not there still plans one band and can be made; the failure shows only in the
    // null from Take.
    missing.MakeAll(4);
    EXPECT_EQ(missing.Take(), nullptr);
}

}  // namespace
