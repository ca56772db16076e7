#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/capture.h"
#include "engine/platform/notice.h"
#include "engine/platform/screen.h"
#include "engine/render/display_list.h"
#include "engine/render/gpu_probe.h"
#include "engine/render/draw_context.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/scaled_pictures.h"
#include "engine/render/screen_draw_context.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/render/turned_pictures.h"

namespace engine {

namespace {

struct State {
    bool ready = false;
    bool headless = false;
    bool everyFrame = false;
    bool requested = false;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* renderer = nullptr;
    // The last drawn frame: when, at what size, and whether the window has shown it since.
    bool drawn = false;
    long drawnAt = -1;
    int drawnWidth = 0;
    int drawnHeight = 0;
    bool presented = false;
    // What the last drawn frame showed, so the window does not draw the same frame again.
    uint64_t signature = 0;
    std::optional<uint64_t> nextSignature;  // this frame's, summed up before it was drawn
    bool stale = true;  // the window needs drawing whatever it shows (uncovered, new target)
    SDL_Window* window = nullptr;
    bool software = false;  // the window's renderer is SDL's own software one
    long framesDrawn = 0;
    double drawSeconds = 0;
    long cacheFrame = -1;  // the game frame the caches are in
    SpriteCache sprites;
    TextCache texts;
    TurnedPictures turned;  // for a software target
    ScaledPictures scaled;
    // This frame's list and the one before; `held` while the target still shows the one
    // before, so only what changed is drawn again.
    DisplayList lists[2];
    int last = 0;
    bool held = false;
    SDL_Surface* heldTarget = nullptr;
    DisplayList::Region unpresented;  // drawn since the window last showed its picture
};

State& S() {
    static State s;
    return s;
}

// The notice's look, in UI units.
constexpr float kNoticeText = 36;
constexpr float kNoticeBottom = 90;
constexpr float kNoticePadX = 28;
constexpr float kNoticePadY = 14;
constexpr Color kNoticeBox{0.12f, 0.12f, 0.14f, 0.85f};

// A draw context that draws nothing: it sums up what would be drawn, so two frames that
// would show the same give the same number.
class SignatureContext : public DrawContext {
public:
    uint64_t value = 1469598103934665603ull;

    void Sprite(const engine::Sprite& sprite, const WorldQuad& quad, Color tint,
                const std::array<float, 4>& uv) override {
        Mix(sprite.path());
        if (auto t = Texture::FromSprite(sprite)) Mix(t->version);
        Mix(quad);
        Mix(tint);
        for (float f : uv) Mix(f);
    }
    void Picture(const Texture& texture, const WorldQuad& quad, Color tint) override {
        Mix(texture.serial());
        Mix(texture.version);
        Mix(quad);
        Mix(tint);
    }
    void Text(const std::string& text, const TextStyle& style, const WorldQuad& quad, Color tint) override {
        Mix(text);
        Mix(style.fontSize);
        Mix(int(style.alignment));
        Mix(style.bold);
        Mix(style.scale);
        Mix(quad);
        Mix(tint);
    }
    void PushClip(const WorldQuad& quad) override {
        Mix(uint64_t(0xC11Bu));
        Mix(quad);
    }
    void PopClip() override { Mix(uint64_t(0xC11Eu)); }

    template <typename T>
    void Mix(const T& v) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void Mix(const std::string& text) {
        for (unsigned char c : text) value = (value ^ c) * 1099511628211ull;
        Mix(text.size());
    }
    void Mix(const WorldQuad& quad) {
        for (const Vec3& p : quad) Mix(p.x), Mix(p.y), Mix(p.z);
    }
    void Mix(Color c) { Mix(c.r), Mix(c.g), Mix(c.b), Mix(c.a * alpha()); }
};

void DrawTree(GameObject* go, DrawContext& ctx);

uint64_t FrameSignature() {
    SignatureContext sig;
    World::ForEachRoot([&](GameObject* root) {
        DrawTree(root, sig);
        return true;
    });
    std::string text;
    float alpha = 0;
    if (Notice::Current(text, alpha)) sig.Mix(text), sig.Mix(alpha);
    sig.Mix(Screen::width());
    sig.Mix(Screen::height());
    return sig.value;
}

// A draw context that draws nothing: it lists the sprite files the frame would make, at the
// sizes it would make them, so they can be made side by side first.
class WantsContext : public DrawContext {
public:
    std::vector<SpriteCache::Wanted> wanted;

    void Sprite(const engine::Sprite& sprite, const WorldQuad& quad, Color,
                const std::array<float, 4>& uv) override {
        if (sprite.empty() || Texture::FromSprite(sprite)) return;
        const PixelQuad p = ScreenDrawContext::ToPixels(quad);
        const Vec2 drawn = ScreenDrawContext::DrawnSize(p);
        if (drawn.x < 0.5f || drawn.y < 0.5f) return;
        const Vec2 whole = ScreenDrawContext::WholeSize(p, uv);
        wanted.push_back({sprite, whole.x, whole.y});
    }
    void Picture(const Texture&, const WorldQuad&, Color) override {}
    void Text(const std::string&, const TextStyle&, const WorldQuad&, Color) override {}
    void PushClip(const WorldQuad&) override {}
    void PopClip() override {}
};

void InstallOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddPhaseHook(FramePhase::Render, [] {
        State& s = S();
        if (!s.ready || !(s.everyFrame || s.requested)) return;
        const bool requested = s.requested;
        s.requested = false;
        // The window shows what it showed: nothing moved, nothing to draw or present.
        if (s.everyFrame && !requested && !s.headless && !s.stale && s.drawn && s.presented) {
            const uint64_t now = FrameSignature();
            if (now == s.signature) return;
            s.nextSignature = now;  // what is about to be drawn: no need to sum it up again
        }
        Renderer::DrawFrame();
    });
    World::AddResetHook([] {
        State& s = S();
        s.requested = false;
        s.drawn = false;
        s.held = false;
        s.cacheFrame = -1;
        s.sprites.Clear();
        s.texts.Clear();
        s.turned.Clear();
        s.scaled.Clear();
        // What the world made is on disk before the next one (or the process's end) reads it.
        RasterDiskCache::Flush();
    });
    Capture::SetFrameSource([] { return Renderer::LastFrame(); });
    Capture::SetFrameRequester([] { Renderer::RequestFrame(); });
}

void Bind(SDL_Renderer* renderer) {
    State& s = S();
    s.renderer = renderer;
    s.turned.Bind(nullptr);  // made for a software target, when there is one
    s.sprites.Bind(renderer);
    s.texts.Bind(renderer);
    s.drawn = false;
    s.held = false;
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Whether an OpenGL renderer's driver is a software rasteriser (Mesa's llvmpipe, softpipe).
bool SoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* what = getString ? getString(kGlRenderer) : nullptr;
    if (!what) return false;
    const std::string gl = reinterpret_cast<const char*>(what);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

bool MakeHeadlessTarget(std::string& why) {
    State& s = S();
    SDL_Renderer* old = s.renderer;
    Bind(nullptr);  // textures of the old target go before it does
    if (old) SDL_DestroyRenderer(old);
    if (s.surface) SDL_FreeSurface(s.surface);
    s.surface =
        SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.surface) {
        why = Str("no ", Screen::width(), " x ", Screen::height(), " surface to draw on: ", SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.surface);
    if (!r) {
        why = Str("no software renderer: ", SDL_GetError());
        SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        return false;
    }
    Bind(r);
    return true;
}

// Every enabled drawable of an object enters before any of them draws, so a group's alpha
// or a mask's clip covers the object's own picture as well as its children.
void DrawTree(GameObject* go, DrawContext& ctx) {
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    std::vector<Drawable*> drawables;
    for (const auto& c : go->components())
        if (c->enabled() && !c->IsDestroying())
            if (auto* d = ComponentCast<Drawable>(c.get())) drawables.push_back(d);
    for (Drawable* d : drawables) d->Enter(ctx);
    for (Drawable* d : drawables) d->Draw(ctx);
    for (size_t i = 0; i < go->children().size(); ++i) DrawTree(go->children()[i].get(), ctx);
    for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) (*it)->Exit(ctx);
}

void DrawNotice(ScreenDrawContext& ctx, TextCache& texts) {
    std::string text;
    float alpha = 0;
    if (!Notice::Current(text, alpha) || text.empty() || alpha <= 0) return;
    const float unit = Screen::canvasScale();
    const float w = float(Screen::width()), h = float(Screen::height());
    const float padX = kNoticePadX * unit, padY = kNoticePadY * unit;
    const float lineWidth = std::floor(w * 0.8f);
    const int size = std::max(1, int(std::lround(kNoticeText * unit)));
    // Measured with the same wrap as it is drawn, so the cache renders the lines once.
    const TextLayout::Fitted lines = TextLayout::Fit(text, size, size, false, int(lineWidth), int(h));
    const TextCache::Rendered* r = texts.Get(lines.lines, size, false, 0, TextCache::Align::Center);
    if (!r) return;
    const float textW = float(r->width), textH = float(r->height);
    const float boxW = textW + 2 * padX, boxH = textH + 2 * padY;
    const float x = std::round((w - boxW) / 2), y = std::round(h - kNoticeBottom * unit - boxH);
    ctx.RoundedBox(x, y, boxW, boxH, std::min(boxH / 2, 24 * unit),
                   {kNoticeBox.r, kNoticeBox.g, kNoticeBox.b, kNoticeBox.a * alpha});
    const float left = std::round((w - lineWidth) / 2), top = y + padY;
    const PixelQuad line{Vec2{left, top + textH}, Vec2{left, top}, Vec2{left + lineWidth, top},
                         Vec2{left + lineWidth, top + textH}};
    ctx.TextIn(lines.lines, size, size, false, TextAnchor::MiddleCenter, line, {1, 1, 1, alpha});
}

}  // namespace

bool Renderer::InitHeadless(std::string& why) {
    State& s = S();
    if (s.ready && s.headless) return true;
    if (s.ready) Shutdown();
    InstallOnce();
    s.headless = true;
    if (!MakeHeadlessTarget(why)) {
        s.headless = false;
        return false;
    }
    s.ready = true;
    s.everyFrame = false;
    return true;
}

bool Renderer::InitForWindow(void* sdlWindow, std::string& why) {
    State& s = S();
    if (s.ready) Shutdown();
    if (!sdlWindow) {
        why = "no window to draw in";
        return false;
    }
    InstallOnce();
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A driver asked for by name is taken as it is; otherwise a GPU's, where there may be one.
    const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* r = nullptr;
    if (asked || GpuProbe::MayHaveGpu()) {
        // Presents paced to the display where there is one.
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (r && SoftwareGl(r) && !asked) {
            // The GL driver rasterises on the CPU after all, slower (and with many more
            // threads) than SDL's own software renderer.
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r) {
        // SDL would show a software renderer's picture through an accelerated one, here that
        // same GL rasteriser, uploading the whole window every frame: it is written to the
        // display as it is instead.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        why = Str("no renderer for the window: ", SDL_GetError());
        return false;
    }
    s.headless = false;
    Bind(r);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    s.window = window;
    s.software = info.flags & SDL_RENDERER_SOFTWARE;
    s.stale = true;
    s.ready = true;
    s.everyFrame = true;
    return true;
}

void Renderer::Shutdown() {
    State& s = S();
    if (!s.ready) return;
    SDL_Renderer* r = s.renderer;
    Bind(nullptr);
    if (r) SDL_DestroyRenderer(r);
    if (s.surface) SDL_FreeSurface(s.surface);
    s.surface = nullptr;
    s.ready = false;
    s.headless = false;
    s.requested = false;
    s.drawn = false;
    s.window = nullptr;
    s.software = false;
    RasterDiskCache::Flush();
}

bool Renderer::ready() {
    return S().ready;
}

bool Renderer::headless() {
    return S().ready && S().headless;
}

void Renderer::RequestFrame() {
    S().requested = true;
}

void Renderer::Invalidate() {
    S().stale = true;
    S().held = false;
}

void Renderer::SetDrawEveryFrame(bool every) {
    S().everyFrame = every;
}

void Renderer::DrawFrame() {
    State& s = S();
    if (!s.ready) return;
    const auto started = std::chrono::steady_clock::now();
    if (s.headless && (!s.surface || s.surface->w != Screen::width() || s.surface->h != Screen::height())) {
        std::string why;
        if (!MakeHeadlessTarget(why)) {
            Log::Error(Str("renderer: ", why));
            s.ready = false;
            return;
        }
    }
    // The caches count the game's frames: a frame drawn twice (a shot, a window uncovered)
    // is still one frame, so a size on the move does not look as if it held still.
    if (s.cacheFrame != Time::frameCount()) {
        if (s.cacheFrame >= 0) {
            s.sprites.EndFrame();
            s.texts.EndFrame();
            s.turned.EndFrame();
            s.scaled.EndFrame();
        }
        s.cacheFrame = Time::frameCount();
    }
    // Frames that follow one another show motion; frames drawn now and then stand alone.
    s.sprites.SetFollowMotion(s.everyFrame);
    // A frame drawn now and then (a shot) finds most of its pictures new: they are made side
    // by side first. The window makes them ahead, a few a frame.
    if (!s.everyFrame) {
        WantsContext wants;
        World::ForEachRoot([&](GameObject* root) {
            DrawTree(root, wants);
            return true;
        });
        s.sprites.Prepare(wants.wanted);
    }
    SDL_Surface* target = s.headless ? s.surface : s.software ? SDL_GetWindowSurface(s.window) : nullptr;
    s.turned.Bind(target ? s.renderer : nullptr);
    const DisplayList& before = s.lists[s.last];
    DisplayList& list = s.lists[s.last ^ 1];
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(s.renderer, &width, &height);
    list.Begin(width, height);
    {
        ScreenDrawContext ctx(list, s.sprites, s.texts);
        World::ForEachRoot([&](GameObject* root) {
            DrawTree(root, ctx);
            return true;
        });
        // Whatever a drawable left pushed must not reach the notice.
        ScreenDrawContext overlay(list, s.sprites, s.texts);
        DrawNotice(overlay, s.texts);
    }
    // A target that still shows the frame before needs only what changed drawn again.
    const bool held = target && s.held && s.heldTarget == target && target->w == width && target->h == height;
    const DisplayList::Region region = held ? DisplayList::Changed(before, list) : DisplayList::Region(list.screen());
    const auto byte = [](float v) { return Uint8(std::lround(v * 255)); };
    DisplayList::Kept kept{};
    if (target) kept = {&s.turned, &s.scaled};
    list.Draw(s.renderer, target, region, {byte(kBackground.r), byte(kBackground.g), byte(kBackground.b), 255}, kept);
    s.last ^= 1;
    s.held = target != nullptr;
    s.heldTarget = target;
    s.unpresented.Add(region);
    SDL_GetRendererOutputSize(s.renderer, &s.drawnWidth, &s.drawnHeight);
    if (!s.headless) {
        s.signature = s.nextSignature ? *s.nextSignature : FrameSignature();
        s.stale = false;
    }
    s.nextSignature.reset();
    s.drawn = true;
    s.drawnAt = Time::frameCount();
    s.presented = false;
    ++s.framesDrawn;
    s.drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::Present() {
    State& s = S();
    if (!s.ready || s.headless || s.presented) return;  // shown already: nothing new drawn
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    if (s.software && !s.unpresented.Contains({0, 0, w, h})) {
        // Only the parts drawn again go to the display.
        SDL_RenderFlush(s.renderer);
        std::vector<SDL_Rect> rects;
        for (const DisplayList::Box& b : s.unpresented.boxes()) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(s.window, rects.data(), int(rects.size()));
    } else {
        SDL_RenderPresent(s.renderer);
    }
    s.unpresented = {};
    s.presented = true;
}

std::shared_ptr<Texture> Renderer::LastFrame() {
    State& s = S();
    if (!s.ready) return nullptr;
    const bool current = s.drawn && s.drawnAt == Time::frameCount() && !s.presented &&
                         s.drawnWidth == Screen::width() && s.drawnHeight == Screen::height();
    if (!current) DrawFrame();
    if (!s.ready) return nullptr;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    auto frame = std::make_shared<Texture>(w, h);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame->rgb().data(), w * 3) != 0) {
        Log::Error(Str("renderer: cannot read the frame back: ", SDL_GetError()));
        return nullptr;
    }
    return frame;
}

bool Renderer::drawsEveryFrame() {
    return S().everyFrame;
}

void Renderer::WarmSprite(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    if (S().ready) S().sprites.Warm(sprite, pixelWidth, pixelHeight);
}

void Renderer::WarmText(const std::string& text, const TextStyle& style, const WorldQuad& quad) {
    const int pixels = ScreenDrawContext::PixelSize(style);
    if (S().ready && !text.empty() && pixels >= 1)
        ScreenDrawContext::Lines(S().texts, text, pixels, ScreenDrawContext::MinPixelSize(style), style.bold,
                                 style.alignment, ScreenDrawContext::ToPixels(quad));
}

long Renderer::spritesRasterised() {
    return S().sprites.rasterised();
}

long Renderer::textsRendered() {
    return S().texts.rendered();
}

long Renderer::framesDrawn() {
    return S().framesDrawn;
}

double Renderer::drawSeconds() {
    return S().drawSeconds;
}

}  // namespace engine
