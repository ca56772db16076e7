/*
 * Checks reading the drawn screen back as pixels and turning those pixels into PNG and JPEG files.
 * Screen tests build a scene of swatches and step the world before they read. Written pictures are
 * then verified by two routes: a small PNG decoder here that shares nothing with the writer under
 * test, and the renderer's own sprite loading, which draws the file on the screen again. The
 * remaining tests cover quality settings and the ways a read, an encode or a write reports
 * failure.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/capture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_info.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace {

using engine::Capture;
using engine::Texture;
using engine::World;
using namespace render_test;

using CaptureTest = HeadlessTest;

// Each channel is a whole byte over 255, so an 8-bit screen can hold it exactly and tests can
// compare without a tolerance.
constexpr engine::Color kTomato{0xE8 / 255.0f, 0x55 / 255.0f, 0x3B / 255.0f, 1};
constexpr engine::Color kWater{0x7E / 255.0f, 0xC8 / 255.0f, 0xF0 / 255.0f, 1};

// Binary mode keeps the bytes as they are on disk. A file that does not open gives an empty
// string, which the PNG reader then reports as a missing signature.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The casts to uint8_t matter because char may be signed: 0x89 would otherwise widen to a negative
// number and spoil the higher bytes. The bytes 0, 0, 5, 0 give 1280. The caller must make sure
// four bytes remain from `at`.
uint32_t BigEndian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
}

// Reads an 8-bit RGB PNG as any reader would: every chunk's sum checked, the rows inflated
// (which checks their sum too) and unfiltered by whichever filter each row names. Empty,
// with the reason in `why`, when anything is wrong.
std::vector<uint8_t> ReadRgbPng(const std::string& file, int& w, int& h, std::string& why) {
    if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return why = "no PNG signature", std::vector<uint8_t>{};
    std::string idat;
    // A chunk is a four byte length, a four byte type, the data and a four byte sum, so 12 bytes
    // besides its data. An IHDR with 13 bytes of data takes 25, which puts the next chunk at 33.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t n = BigEndian(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (at + 12 + n > file.size()) return why = type + " cut short", std::vector<uint8_t>{};
        const auto* bytes = reinterpret_cast<const Bytef*>(file.data() + at + 4);
        // The sum covers the type and the data but not the length, hence the start at `at + 4` and
        // the count of n + 4.
        if (crc32(0, bytes, n + 4) != BigEndian(file, at + 8 + n))
            return why = type + " sum", std::vector<uint8_t>{};
        if (type == "IHDR") {
            w = int(BigEndian(file, at + 8));
            h = int(BigEndian(file, at + 12));
            // These bytes are depth 8, colour type 2, then compression, filter and interlace
            // methods of 0. The explicit length of 5 is needed because the literal contains zero
            // bytes.
            if (file.compare(at + 16, 5, std::string("\x08\x02\0\0\0", 5)) != 0)
                return why = "not 8-bit RGB", std::vector<uint8_t>{};
        }
        // The IDAT chunks are pieces of one compressed stream, so they are joined before anything
        // is inflated.
        if (type == "IDAT") idat += file.substr(at + 8, n);
        at += 12 + n;
    }
    const size_t stride = size_t(w) * 3;
    // Each row has a filter byte before its pixels. The one spare byte at the end exposes a stream
    // that is too long: a 3 by 5 picture needs 50 bytes and gets room for 51, so a result of 51 is
    // caught too.
    std::vector<uint8_t> rows((stride + 1) * size_t(h) + 1);
    uLongf made = uLongf(rows.size());
    const int inflated =
        uncompress(rows.data(), &made, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size()));
    if (inflated != Z_OK || made != rows.size() - 1)
        return why = "rows do not inflate to the picture's size", std::vector<uint8_t>{};
    std::vector<uint8_t> rgb(stride * size_t(h));
    // Rows go top down and bytes left to right, because each prediction uses bytes already
    // restored in `rgb`.
    for (size_t y = 0; y < size_t(h); ++y) {
        const uint8_t filter = rows[y * (stride + 1)];
        const uint8_t* in = &rows[y * (stride + 1) + 1];
        uint8_t* out = &rgb[y * stride];
        for (size_t x = 0; x < stride; ++x) {
            // The same channel of the pixel to the left, above, and above left. Neighbours outside
            // the picture count as 0.
            const int a = x >= 3 ? out[x - 3] : 0, b = y ? out[x - stride] : 0,
                      c = x >= 3 && y ? out[x - stride - 3] : 0;
            // The fourth filter picks the neighbour nearest to a + b - c, with ties going to a and
            // then b. With a = 10, b = 20 and c = 15, p is 15, the distances are 5, 5 and 0, and c
            // is used.
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            if (filter > 4) return why = "unknown filter", std::vector<uint8_t>{};
            // The sum wraps at 256, as PNG filters require: 250 plus a prediction of 10 gives 4.
            out[x] = uint8_t(in[x] + predicted[filter]);
        }
    }
    return rgb;
}

// A scene with a picture of the screen in two halves.
void TwoHalves() {
    AddSwatch("Left", {0, 0}, {160, 180}, kTomato);
    AddSwatch("Right", {160, 0}, {320, 180}, kWater);
}

// Draws a picture file back on the screen through the renderer's own image loading, which
// reads a file by what is in it, whatever it is called.
std::shared_ptr<Texture> ShowFile(const std::string& sprite) {
    World::Reset();
    // The swatch fills the 320 by 180 screen, so a shot of that size lands pixel on pixel and can
    // be sampled where it was taken.
    AddSwatch("Shown", {0, 0}, {320, 180}, {1, 1, 1, 1})->sprite = sprite;
    engine::Renderer::DrawFrame();
    return engine::Renderer::LastFrame();
}

TEST_F(CaptureTest, TheScreenIsReadAtItsPixelSize) {
    TwoHalves();
    World::Step(1.0 / 60);
    auto shot = Capture::ReadScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    EXPECT_EQ(shot->height(), 180);
    // One point well inside each half: a mirrored picture or swapped red and blue channels would
    // fail here.
    EXPECT_EQ(At(*shot, 20, 20), ToRgb(kTomato));
    EXPECT_EQ(At(*shot, 300, 160), ToRgb(kWater));
}

TEST_F(CaptureTest, PicturesWrittenAsFilesReadBackTheSame) {
    TwoHalves();
    World::Step(1.0 / 60);
    auto shot = Capture::ReadScreen();
    ASSERT_TRUE(shot);
    std::filesystem::create_directories(assets.path / "sprites");
    std::string why;
    ASSERT_TRUE(Capture::WritePng(*shot, (assets.path / "sprites/shot.png").string(), why)) << why;
    std::filesystem::create_directories(assets.path / "jpeg");
    ASSERT_TRUE(Capture::WriteJpeg(*shot, (assets.path / "jpeg/shot.jpg").string(), 90, why)) << why;
    // Encoded again at the same quality, so the file can be compared byte for byte with what the
    // encoder returns. The size check guards the indexing from the end, and the markers FF D8 and
    // FF D9 open and close a JPEG.
    const std::vector<uint8_t> bytes = Capture::EncodeJpeg(*shot, 90);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
    EXPECT_EQ(ReadFile(assets.path / "jpeg/shot.jpg"), std::string(bytes.begin(), bytes.end()));

    // The sprite loader finds pictures by a .png name and decodes what the bytes are.
    std::filesystem::copy_file(assets.path / "jpeg/shot.jpg", assets.path / "sprites/shot_jpeg.png");
    struct Case {
        const char* sprite;
        int tolerance;
    };
    // PNG is lossless and must match exactly, while JPEG may shift a channel by up to 8.
    for (const Case& c : {Case{"sprites/shot", 0}, Case{"sprites/shot_jpeg", 8}}) {
        SCOPED_TRACE(c.sprite);
        engine::Vec2 size;
        ASSERT_TRUE(engine::SpriteInfo::NativeSize(engine::Sprite("sprites/shot"), size));
        EXPECT_EQ(size, (engine::Vec2{320, 180}));
        auto back = ShowFile(c.sprite);
        ASSERT_TRUE(back);
        // Both points are 120 pixels from the seam at x = 160, out of reach of the blur JPEG
        // leaves around a sharp edge.
        EXPECT_TRUE(Near(At(*back, 40, 90), ToRgb(kTomato), c.tolerance)) << At(*back, 40, 90);
        EXPECT_TRUE(Near(At(*back, 280, 90), ToRgb(kWater), c.tolerance)) << At(*back, 280, 90);
    }
}

// A PNG holds the very pixels it was given, at every size: those split into bands packed side
// by side and those in one, one too wide to look a row back, one after another as shots are
// taken.
TEST_F(CaptureTest, PngFilesHoldEveryPixel) {
    struct Case {
        int w, h;
    } cases[] = {{1280, 720}, {257, 181}, {320, 64}, {320, 63}, {11000, 3}, {3, 5}, {1, 1}, {1280, 720}};
    // A fixed seed makes every run use the same pixels. It sits outside the loop, so the noise
    // carries on from one picture to the next.
    uint32_t noise = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // Flat colour, noise, and rows that repeat the one above: every way a row packs.
        Texture picture(c.w, c.h);
        const size_t stride = size_t(c.w) * 3;
        for (size_t i = 0; i < picture.rgb().size(); ++i) {
            const size_t x = i % stride / 3, y = i / stride;
            // Rows 1, 5, 9 and so on copy the row above, which exists because y is at least 1
            // there. The rest is tiles of 64 by 8: at y = 0, x = 0 gives noise and x = 64 gives
            // the flat colour 0, 90, 180. Noise takes the generator's top byte, since its low bits
            // repeat quickly.
            picture.rgb()[i] = y % 4 == 1 ? picture.rgb()[i - stride]
                               : (x / 64 + y / 8) % 3 != 0
                                   ? uint8_t(i % 3 * 90)
                                   : uint8_t((noise = noise * 1103515245u + 12345u) >> 24);
        }
        // One path serves every size, so a small picture must fully replace the larger file before
        // it.
        const std::string path = (assets.path / "shot.png").string();
        std::string why;
        ASSERT_TRUE(Capture::WritePng(picture, path, why)) << why;
        int w = 0, h = 0;
        const std::vector<uint8_t> back = ReadRgbPng(ReadFile(path), w, h, why);
        // Even the 1 by 1 picture has three bytes, so an empty result can only mean a failed read.
        ASSERT_FALSE(back.empty()) << why;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_TRUE(back == picture.rgb());
    }
}

TEST_F(CaptureTest, LowerQualityMakesSmallerFiles) {
    Texture noisy(64, 64);
    uint32_t x = 12345;
    // Noise puts detail everywhere, which gives the lower quality plenty to throw away.
    for (auto& b : noisy.rgb()) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    const auto low = Capture::EncodeJpeg(noisy, 10), high = Capture::EncodeJpeg(noisy, 95);
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size(), high.size());
    // Out of range qualities are clamped, not refused.
    EXPECT_FALSE(Capture::EncodeJpeg(noisy, 0).empty());
    EXPECT_FALSE(Capture::EncodeJpeg(noisy, 1000).empty());
}

TEST_F(CaptureTest, WritesThatCannotHappenSayWhy) {
    Texture picture(4, 4);
    Texture empty(0, 0);
    const std::string nowhere = (assets.path / "no such folder/shot").string();
    struct Case {
        const char* name;
        const Texture* texture;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", &picture, nowhere, "no such folder/shot"},
        {"empty picture", &empty, (assets.path / "empty").string(), "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(Capture::WritePng(*c.texture, c.path + ".png", why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Cleared so that the JPEG writer has to supply its own reason and cannot pass on the PNG
        // writer's.
        why.clear();
        EXPECT_FALSE(Capture::WriteJpeg(*c.texture, c.path + ".jpg", 80, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // The encoder has no `why` to fill, so it reports through the log and returns no bytes. The
    // expectation has to be in place before the call.
    engine::Log::ExpectError("JPEG encoding");
    EXPECT_TRUE(Capture::EncodeJpeg(empty, 80).empty());
}

TEST_F(CaptureTest, ReadingWithNoRendererIsAnError) {
    engine::Renderer::Shutdown();
    engine::Log::ExpectError("no frame to read");
    EXPECT_EQ(Capture::ReadScreen(), nullptr);
    // An expected error is still counted, so this also shows that the failed read logs once.
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
}

}  // namespace
