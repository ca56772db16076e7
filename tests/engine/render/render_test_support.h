#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/display_list.h"

#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/render/draw_context.h"

namespace engine {
class Texture;
}

namespace render_test {

// A drawable for tests: a quad given in screen pixels from the bottom left, optionally
// turned about its centre, that may push an alpha and a clip over its subtree.
class Swatch : public engine::Script, public engine::Drawable {
    ENGINE_COMPONENT(Swatch)

public:
    engine::Vec2 from, to;
    float angle = 0;
    engine::Color color{1, 1, 1, 1};
    bool paint = true;
    float groupAlpha = 1;
    bool clip = false;
    std::string sprite;
    std::array<float, 4> uv{0, 0, 1, 1};
    std::shared_ptr<engine::Texture> picture;
    std::string text;
    engine::TextStyle style;

    engine::WorldQuad Quad() const;
    void Enter(engine::DrawContext& ctx) override;
    void Draw(engine::DrawContext& ctx) override;
    void Exit(engine::DrawContext& ctx) override;
};

// A root object with a swatch over the pixels (x0, y0)..(x1, y1) from the bottom left.
Swatch* AddSwatch(const std::string& name, engine::Vec2 from, engine::Vec2 to, engine::Color color,
                  engine::Transform* parent = nullptr);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The pixel at x, y counted from the bottom left, as the game's screen counts.
Rgb At(const engine::Texture& frame, int x, int y);
bool Near(Rgb a, Rgb b, int tolerance = 2);
Rgb ToRgb(engine::Color c);
Rgb Background();

// A fresh folder under the system's temporary one, removed with the object.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
};

// A fresh world drawn headless on a small screen, with an asset root of its own.
class HeadlessTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Draws now and reads the frame back.
    static std::shared_ptr<engine::Texture> Frame();
    void WriteAsset(const std::string& relative, const std::string& contents);

    TempDir assets;

private:
    std::string oldRoot_;
};

// A software renderer on a surface of its own, as the game draws on without a GPU.
struct SoftwareTarget {
    explicit SoftwareTarget(Uint32 format, int size = 96);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    // Stripes under everything, so a blend shows what it was blended onto; each pixel's
    // fourth byte differs too, even where the format keeps no alpha there.
    void Paint();
    // The visible colour of every pixel (the alpha of a window's picture shows nowhere).
    std::vector<uint32_t> Colours() const;
    // Every pixel as it is in memory, all four bytes.
    std::vector<uint32_t> Words() const;
    // A picture with see-through edges and soft alpha, in the pixel format a cache makes, as
    // the caches make it.
    SDL_Texture* Picture(Uint32 format, int w, int h);

    int size;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// `check(screen, c)` for every case on the screens the game draws on without a GPU: a
// window's (no alpha) and the headless one's, traced by the case's name.
template <typename Cases, typename Check>
void OnEveryScreen(const Cases& cases, Check check) {
    for (Uint32 screen : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + SDL_GetPixelFormatName(screen));
            check(screen, c);
        }
}

// Where two runs of pixels first differ, and how many do: "" when they are the same.
std::string Differences(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, int width);

}  // namespace render_test
