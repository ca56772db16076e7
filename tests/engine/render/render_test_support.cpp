/*
 * Gives the rendering tests their shared tools. In a headless test, AddSwatch puts a quad in the
 * world, Frame has the renderer draw and hands back the picture, and At picks a pixel to compare
 * with Near. SoftwareTarget needs no world: Paint lays a known ground, the test draws over it, and
 * Colours or Words yields pixels for Differences. Swatches and At count y from the bottom, while
 * SoftwareTarget's rows run from the top.
 */
#include "render_test_support.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <random>
#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/render/renderer.h"
#include "engine/render/soft_blit.h"
#include "engine/render/texture.h"

namespace render_test {

void Swatch::Describe(engine::TypeInfo<Swatch>& t) {
    t.Base<engine::Script>();
}

// The corners go bottom left, top left, top right, bottom right and are turned in screen pixels
// before the camera maps them to the world. The result therefore depends on the camera and screen
// size at the time of the call.
engine::WorldQuad Swatch::Quad() const {
    const engine::Vec2 c = (from + to) / 2;
    const float s = std::sin(angle * engine::kDeg2Rad), k = std::cos(angle * engine::kDeg2Rad);
    const engine::Vec2 corners[4] = {{from.x, from.y}, {from.x, to.y}, {to.x, to.y}, {to.x, from.y}};
    engine::WorldQuad q;
    for (int i = 0; i < 4; ++i) {
        // At 90 degrees s is 1 and k is 0, so an offset of (10, 0) becomes (0, 10): a
        // counter-clockwise turn with y upwards.
        const engine::Vec2 d = corners[i] - c;
        q[i] = engine::Camera::ScreenToWorldPoint(c + engine::Vec2{d.x * k - d.y * s, d.x * s + d.y * k});
    }
    return q;
}

void Swatch::Enter(engine::DrawContext& ctx) {
    if (groupAlpha != 1) ctx.PushAlpha(groupAlpha);
    if (clip) ctx.PushClip(Quad());
}

// Text wins over a picture, and a picture over a sprite. With paint off nothing is drawn here, but
// Enter and Exit still apply the alpha and clip to the subtree.
void Swatch::Draw(engine::DrawContext& ctx) {
    if (!paint) return;
    if (!text.empty())
        ctx.Text(text, style, Quad(), color);
    else if (picture)
        ctx.Picture(*picture, Quad(), color);
    else
        ctx.Sprite(engine::Sprite(sprite), Quad(), color, uv);
}

// Undoes Enter in reverse order under the same conditions, so clip and groupAlpha must not change
// between the two calls.
void Swatch::Exit(engine::DrawContext& ctx) {
    if (clip) ctx.PopClip();
    if (groupAlpha != 1) ctx.PopAlpha();
}

ENGINE_REGISTER(Swatch)

Swatch* AddSwatch(const std::string& name, engine::Vec2 from, engine::Vec2 to, engine::Color color,
                  engine::Transform* parent) {
    auto* s = engine::GameObject::Create(name, parent)->AddComponent<Swatch>();
    s->from = from;
    s->to = to;
    s->color = color;
    return s;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb At(const engine::Texture& frame, int x, int y) {
    // The frame's rows are stored from the top, three bytes a pixel. In a 320 x 180 frame, (2, 0)
    // is in row 179, at byte (179 * 320 + 2) * 3 = 171,846.
    const int row = frame.height() - 1 - y;
    const size_t i = (size_t(row) * frame.width() + x) * 3;
    return {frame.rgb()[i], frame.rgb()[i + 1], frame.rgb()[i + 2]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb ToRgb(engine::Color c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

Rgb Background() {
    return ToRgb(engine::Renderer::kBackground);
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("platterly-render-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void HeadlessTest::SetUp() {
    // Saved before anything can fail: if the ASSERT below returns early, TearDown still runs and
    // puts this root back.
    oldRoot_ = engine::AssetPaths::root();
    engine::World::Reset();
    engine::Screen::SetSize(320, 180);
    std::string why;
    ASSERT_TRUE(engine::Renderer::InitHeadless(why)) << why;
    engine::AssetPaths::SetRoot(assets.path.string());
}

void HeadlessTest::TearDown() {
    // The world goes first, so objects holding textures are dropped while the renderer still
    // exists.
    engine::World::Reset();
    engine::Renderer::Shutdown();
    engine::Screen::SetSize(1280, 720);
    engine::AssetPaths::SetRoot(oldRoot_);
}

std::shared_ptr<engine::Texture> HeadlessTest::Frame() {
    engine::Renderer::DrawFrame();
    auto f = engine::Renderer::LastFrame();
    EXPECT_TRUE(f);
    return f;
}

void HeadlessTest::WriteAsset(const std::string& relative, const std::string& contents) {
    auto file = assets.path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

SoftwareTarget::SoftwareTarget(Uint32 format, int size) : size(size) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, format);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SoftwareTarget::~SoftwareTarget() {
    // The renderer draws into the surface, so it has to go before the surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void SoftwareTarget::Paint() {
    auto* p = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // At x 10, y 5 this is 110 + 35 = 145; larger sums wrap at 256. The mask below clears
            // the top byte to make room for it, which suits formats that keep colour in the low 24
            // bits.
            const uint32_t a = (x * 11 + y * 7) & 0xFF;
            p[y * surface->pitch / 4 + x] =
                (SDL_MapRGB(surface->format, Uint8(x * 5), Uint8(y * 3), Uint8(((x / 7) % 2) * 200)) & 0x00FFFFFFu) |
                (a << 24);
        }
}

std::vector<uint32_t> SoftwareTarget::Colours() const {
    std::vector<uint32_t> out;
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Uint8 r, g, b;
            // Read through the surface's format and repacked as 0xRRGGBB, so targets in different
            // formats can be compared.
            SDL_GetRGB(p[y * surface->pitch / 4 + x], surface->format, &r, &g, &b);
            out.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    return out;
}

std::vector<uint32_t> SoftwareTarget::Words() const {
    std::vector<uint32_t> out;
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    for (int y = 0; y < size; ++y) out.insert(out.end(), p + y * surface->pitch / 4, p + y * surface->pitch / 4 + size);
    return out;
}

SDL_Texture* SoftwareTarget::Picture(Uint32 format, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance to the nearest border sets the alpha: 0 on the border, then 90, then
            // 180, and 255 from the third pixel inwards.
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const Uint8 a = edge == 0 ? 0 : edge < 3 ? Uint8(90 * edge) : 255;
            p[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, Uint8(40 + x * 9), Uint8(200 - y * 7), 120, a);
        }
    SDL_Texture* t = engine::SoftBlit::MakeTexture(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    engine::DisplayList::Tag(t, false);
    return t;
}

std::string Differences(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, int width) {
    if (want.size() != got.size()) return "different sizes";
    int differ = 0;
    size_t first = 0;
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i] && differ++ == 0) first = i;
    if (!differ) return "";
    char what[160];
    std::snprintf(what, sizeof what, "%d differ, the first at %d, %d: %08x where %08x", differ, int(first % width),
                  int(first / width), got[first], want[first]);
    return what;
}

}  // namespace render_test
