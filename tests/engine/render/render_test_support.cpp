/*
 * Supplies the scene pieces and pixel readers for tests that draw with the headless renderer.
 * Swatch places its quad in screen pixels and hands it to the draw context, with Enter and Exit
 * bracketing whatever its children draw. HeadlessTest sets up the world, screen, renderer and
 * asset root around each test, and its Frame() returns the pixels that At, Near and ToRgb compare.
 */
#include "render_test_support.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace render_test {

void Swatch::Describe(engine::TypeInfo<Swatch>& t) {
    t.Base<engine::Script>();
}

// Corners run bottom left, top left, top right, bottom right when from is below and left of to;
// swapping the x values mirrors the quad. A positive angle turns it counterclockwise about its
// centre.
engine::WorldQuad Swatch::Quad() const {
    const engine::Vec2 c = (from + to) / 2;
    const float s = std::sin(angle * engine::kDeg2Rad), k = std::cos(angle * engine::kDeg2Rad);
    const engine::Vec2 corners[4] = {{from.x, from.y}, {from.x, to.y}, {to.x, to.y}, {to.x, from.y}};
    engine::WorldQuad q;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 d = corners[i] - c;
        q[i] = engine::Camera::ScreenToWorldPoint(c + engine::Vec2{d.x * k - d.y * s, d.x * s + d.y * k});
    }
    return q;
}

// Both pushes happen even when paint is false, so an unpainted swatch still masks or fades its
// children.
void Swatch::Enter(engine::DrawContext& ctx) {
    if (groupAlpha != 1) ctx.PushAlpha(groupAlpha);
    if (clip) ctx.PushClip(Quad());
}

void Swatch::Draw(engine::DrawContext& ctx) {
    if (!paint) return;
    if (!text.empty())
        ctx.Text(text, style, Quad(), color);
    else if (picture)
        ctx.Picture(*picture, Quad(), color);
    else
        ctx.Sprite(engine::Sprite(sprite), Quad(), color, uv);
}

// Pops in the reverse order of Enter and on the same conditions, so clip and groupAlpha must not
// change in between.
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
    // Rows are stored from the top: in a frame 180 high, y = 0 reads row 179.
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
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void HeadlessTest::SetUp() {
    // Saved before the ASSERT can leave SetUp, because TearDown runs even then and restores it.
    oldRoot_ = engine::AssetPaths::root();
    engine::World::Reset();
    engine::Screen::SetSize(320, 180);
    std::string why;
    ASSERT_TRUE(engine::Renderer::InitHeadless(why)) << why;
    engine::AssetPaths::SetRoot(assets.path.string());
}

void HeadlessTest::TearDown() {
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

}  // namespace render_test
