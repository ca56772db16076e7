/*
 * Checks that a picture read from the screen survives being written as PNG and JPEG. A scene of
 * two coloured halves is drawn at 320 by 180, read as a texture, written below the asset folder
 * and shown again through the sprite loader, so that writing and loading are tested against each
 * other. Failures are covered too: the file writers give their reason through a string, while
 * EncodeJpeg and ReadScreen log an error and return an empty result.
 */
#include <gtest/gtest.h>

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

// Channels are given as bytes over 255, so they can turn back into the same bytes, which comparing
// without tolerance needs: 0xE8 is 232, or about 0.91.
constexpr engine::Color kTomato{0xE8 / 255.0f, 0x55 / 255.0f, 0x3B / 255.0f, 1};
constexpr engine::Color kWater{0x7E / 255.0f, 0xC8 / 255.0f, 0xF0 / 255.0f, 1};

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scene with a picture of the screen in two halves.
void TwoHalves() {
    AddSwatch("Left", {0, 0}, {160, 180}, kTomato);
    AddSwatch("Right", {160, 0}, {320, 180}, kWater);
}

// Draws a picture file back on the screen through the renderer's own image loading, which
// reads a file by what is in it, whatever it is called.
std::shared_ptr<Texture> ShowFile(const std::string& sprite) {
    // The old scene goes first, so nothing of it can show through. The swatch covers the whole 320
    // by 180 screen, which puts one pixel of the picture on one pixel of the frame.
    World::Reset();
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
    const std::vector<uint8_t> bytes = Capture::EncodeJpeg(*shot, 90);
    // Guards the indexing below: size() is unsigned, so size() - 2 would wrap on an empty result.
    // A JPEG starts with FF D8 and ends with FF D9.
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
    // PNG loses nothing, so its colours must match exactly; JPEG may be off by up to 8. The points
    // at x 40 and 280 lie well away from the seam at 160, where compression could blend the
    // halves.
    for (const Case& c : {Case{"sprites/shot", 0}, Case{"sprites/shot_jpeg", 8}}) {
        SCOPED_TRACE(c.sprite);
        engine::Vec2 size;
        ASSERT_TRUE(engine::SpriteInfo::NativeSize(engine::Sprite("sprites/shot"), size));
        EXPECT_EQ(size, (engine::Vec2{320, 180}));
        auto back = ShowFile(c.sprite);
        ASSERT_TRUE(back);
        EXPECT_TRUE(Near(At(*back, 40, 90), ToRgb(kTomato), c.tolerance)) << At(*back, 40, 90);
        EXPECT_TRUE(Near(At(*back, 280, 90), ToRgb(kWater), c.tolerance)) << At(*back, 280, 90);
    }
}

TEST_F(CaptureTest, LowerQualityMakesSmallerFiles) {
    Texture noisy(64, 64);
    uint32_t x = 12345;
    // Repeatable noise from a fixed seed, in unsigned arithmetic that may wrap. The top byte is
    // taken because the low bits of such a generator repeat quickly. Noise gives a low quality
    // much detail to drop; a flat picture would hardly differ in size.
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
        // Cleared so that the JPEG check cannot pass on the reason the PNG write left.
        why.clear();
        EXPECT_FALSE(Capture::WriteJpeg(*c.texture, c.path + ".jpg", 80, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    engine::Log::ExpectError("JPEG encoding");
    EXPECT_TRUE(Capture::EncodeJpeg(empty, 80).empty());
}

TEST_F(CaptureTest, ReadingWithNoRendererIsAnError) {
    engine::Renderer::Shutdown();
    engine::Log::ExpectError("no frame to read");
    EXPECT_EQ(Capture::ReadScreen(), nullptr);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
}

}  // namespace
