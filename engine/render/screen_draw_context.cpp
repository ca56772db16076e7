#include "engine/render/screen_draw_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

float Distance(Vec2 a, Vec2 b) {
    return (b - a).Length();
}

// Where a placeholder shows that a picture is missing: loud, but readable over it.
constexpr Color kPlaceholder{0.93f, 0.30f, 0.75f, 1};
constexpr Color kPlaceholderLabel{0.20f, 0.04f, 0.20f, 1};

// Edges along the screen's axes, bottom edge level and left edge plumb (either way round).
bool Upright(const PixelQuad& q) {
    constexpr float e = 0.01f;
    return std::fabs(q[0].x - q[1].x) < e && std::fabs(q[2].x - q[3].x) < e &&
           std::fabs(q[1].y - q[2].y) < e && std::fabs(q[0].y - q[3].y) < e;
}

// SDL's software triangles keep a texel coordinate times eight times the triangle's pixel
// area in 32 bits; past that they read outside the picture (a big screen's turned logo).
// How many pieces a side a textured quad is cut into to stay well inside.
int TrianglePieces(const PixelQuad& q, SDL_Texture* texture) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    double area = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    area = std::fabs(area) / 2;
    // Half a quad's area is a triangle's; half the 32-bit range leaves room for rounding.
    constexpr double kLimit = double(1u << 30);
    const double need = area / 2 * 8 * std::max({tw, th, 1}) / kLimit;
    if (need < 1) return 1;
    return std::min(64, int(std::ceil(std::sqrt(need))));
}

SDL_Rect Snapped(float x0, float y0, float x1, float y1) {
    auto px = [](float v) { return int(std::lround(std::clamp(v, -1e6f, 1e6f))); };
    const int l = px(x0), t = px(y0);
    return {l, t, px(x1) - l, px(y1) - t};
}

// The part of the texture that `uv` picks, in its pixels from the top left.
SDL_Rect SourceRect(SDL_Texture* texture, float u0, float u1, float vt, float vb) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float su0 = std::min(u0, u1), su1 = std::max(u0, u1), sv0 = std::min(vt, vb), sv1 = std::max(vt, vb);
    return {int(std::lround(su0 * tw)), int(std::lround(sv0 * th)), std::max(1, int(std::lround((su1 - su0) * tw))),
            std::max(1, int(std::lround((sv1 - sv0) * th)))};
}

}  // namespace

ScreenDrawContext::ScreenDrawContext(DisplayList& list, SpriteCache& sprites, TextCache& texts)
    : list_(list), sprites_(sprites), texts_(texts), width_(list.screen().x1), height_(list.screen().y1) {}

PixelQuad ScreenDrawContext::ToPixels(const WorldQuad& quad) {
    PixelQuad out;
    const float h = float(Screen::height());
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 s = Camera::WorldToScreenPoint(quad[i]);
        out[i] = {s.x, h - s.y};
    }
    return out;
}

Vec2 ScreenDrawContext::DrawnSize(const PixelQuad& q) {
    if (Upright(q)) {
        float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (const Vec2& p : q)
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        const SDL_Rect r = Snapped(x0, y0, x1, y1);
        return {float(r.w), float(r.h)};
    }
    return {Distance(q[0], q[3]), Distance(q[0], q[1])};
}

Vec2 ScreenDrawContext::WholeSize(const PixelQuad& quad, const std::array<float, 4>& uv) {
    const Vec2 drawn = DrawnSize(quad);
    // Part of a picture on the quad means the whole of it is bigger.
    return {drawn.x / std::max(std::fabs(uv[2] - uv[0]), 1e-3f), drawn.y / std::max(std::fabs(uv[3] - uv[1]), 1e-3f)};
}

void ScreenDrawContext::Fill(SDL_Texture* texture, const PixelQuad& q, Color color,
                             const std::array<float, 4>& uv) {
    if (Hidden()) return;
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vec2& p : q) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (x1 <= 0 || y1 <= 0 || x0 >= width_ || y0 >= height_) return;
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a * alpha())};
    if (c.a == 0) return;
    // Texture rows run from the top; uv runs up.
    const float u0 = uv[0], u1 = uv[2], vb = 1 - uv[1], vt = 1 - uv[3];
    if (Upright(q)) {
        // Whole pixels whose centres the quad covers, as the triangles would fill them.
        const SDL_Rect dst = Snapped(x0, y0, x1, y1);
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!texture) {
            list_.Fill(dst, c, CurrentClip());
            return;
        }
        // A plain copy: exact on every renderer, where the software one's triangles smear
        // tiny pictures; a picture at the size it is drawn at copies without scaling.
        int flip = SDL_FLIP_NONE;
        if ((q[3].x < q[0].x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((q[1].y > q[0].y) != (vt > vb)) flip |= SDL_FLIP_VERTICAL;
        list_.Copy(texture, SourceRect(texture, u0, u1, vt, vb), dst, 0, flip, c, CurrentClip());
        return;
    }
    if (texture) {
        // A turned rectangle: the software renderer turns a copy far faster than it fills
        // triangles.
        const Vec2 across = q[3] - q[0], up = q[1] - q[0];
        const float w = across.Length(), h = up.Length();
        if (w >= 1 && h >= 1 && std::fabs(across.x * up.x + across.y * up.y) < 0.01f * w * h) {
            // Pixel rows run down: turning the bottom edge's direction a quarter turn
            // anticlockwise on the screen gives the up of an unmirrored picture.
            const bool mirrored = (across.y * up.x - across.x * up.y) < 0;
            const Vec2 centre = (q[0] + q[2]) / 2;
            const SDL_Rect dst{int(std::lround(centre.x - w / 2)), int(std::lround(centre.y - h / 2)),
                               int(std::lround(w)), int(std::lround(h))};
            const double angle = std::atan2(double(across.y), double(across.x)) * 180.0 / 3.14159265358979323846;
            int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            if (u1 < u0) flip ^= SDL_FLIP_HORIZONTAL;
            if (vt > vb) flip ^= SDL_FLIP_VERTICAL;
            list_.Copy(texture, SourceRect(texture, u0, u1, vt, vb), dst, angle, flip, c, CurrentClip());
            return;
        }
    }
    const int pieces = texture ? TrianglePieces(q, texture) : 1;
    if (pieces == 1) {
        const SDL_Vertex v[4] = {
            {{q[0].x, q[0].y}, c, {u0, vb}},
            {{q[1].x, q[1].y}, c, {u0, vt}},
            {{q[2].x, q[2].y}, c, {u1, vt}},
            {{q[3].x, q[3].y}, c, {u1, vb}},
        };
        static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
        list_.Triangles(texture, v, 4, kTriangles, 6, CurrentClip());
        return;
    }
    // A grid of smaller quads over the same picture: across from the bottom left corner
    // towards the bottom right one, up towards the top left one.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(size_t(pieces + 1) * (pieces + 1));
    idx.reserve(size_t(pieces) * pieces * 6);
    for (int j = 0; j <= pieces; ++j) {
        const float t = float(j) / pieces;
        for (int i = 0; i <= pieces; ++i) {
            const float s = float(i) / pieces;
            const Vec2 p = q[0] * ((1 - s) * (1 - t)) + q[3] * (s * (1 - t)) + q[2] * (s * t) + q[1] * ((1 - s) * t);
            v.push_back({{p.x, p.y}, c, {u0 + (u1 - u0) * s, vb + (vt - vb) * t}});
        }
    }
    const int row = pieces + 1;
    for (int j = 0; j < pieces; ++j)
        for (int i = 0; i < pieces; ++i) {
            const int a = j * row + i, b = a + 1, d = a + row, e = d + 1;
            idx.insert(idx.end(), {a, d, e, a, e, b});
        }
    list_.Triangles(texture, v.data(), int(v.size()), idx.data(), int(idx.size()), CurrentClip());
}

void ScreenDrawContext::Sprite(const engine::Sprite& sprite, const WorldQuad& quad, Color tint,
                               const std::array<float, 4>& uv) {
    if (Hidden()) return;
    const PixelQuad p = ToPixels(quad);
    if (sprite.empty()) {
        Fill(nullptr, p, tint);
        return;
    }
    if (auto texture = Texture::FromSprite(sprite)) {
        if (SDL_Texture* t = sprites_.Upload(*texture)) Fill(t, p, tint, uv);
        return;
    }
    const Vec2 drawn = DrawnSize(p);
    const float w = drawn.x, h = drawn.y;
    if (w < 0.5f || h < 0.5f) return;
    const Vec2 whole = WholeSize(p, uv);
    if (SDL_Texture* t = sprites_.File(sprite, whole.x, whole.y)) {
        Fill(t, p, tint, uv);
        return;
    }
    Fill(nullptr, p, {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, tint.a});
    // Letters are about 0.6 of their size wide: the name fits on one line when it can.
    const float fit = w * 0.9f / (0.6f * float(std::max<size_t>(sprite.name().size(), 1)));
    const int size = std::clamp(int(std::min(h * 0.3f, fit)), 8, 64);
    TextIn(sprite.name(), size, size, true, TextAnchor::MiddleCenter, p,
           {kPlaceholderLabel.r, kPlaceholderLabel.g, kPlaceholderLabel.b, tint.a});
}

void ScreenDrawContext::Picture(const Texture& texture, const WorldQuad& quad, Color tint) {
    if (Hidden()) return;
    if (SDL_Texture* t = sprites_.Upload(texture)) Fill(t, ToPixels(quad), tint);
}

void ScreenDrawContext::Text(const std::string& text, const TextStyle& style, const WorldQuad& quad,
                             Color tint) {
    if (Hidden() || text.empty()) return;
    const int pixels = PixelSize(style);
    if (pixels < 1) return;
    TextIn(text, pixels, MinPixelSize(style), style.bold, style.alignment, ToPixels(quad), tint);
}

int ScreenDrawContext::PixelSize(const TextStyle& style) {
    const float pixels = style.fontSize * Screen::canvasScale() * style.scale;
    return pixels >= 1 ? int(std::lround(pixels)) : 0;
}

int ScreenDrawContext::MinPixelSize(const TextStyle& style) {
    TextStyle smallest = style;
    smallest.fontSize = std::min(style.fontSize, style.minFontSize);
    return std::max(PixelSize(smallest), 1);
}

TextLayout::Fitted ScreenDrawContext::Fit(const std::string& text, const TextStyle& style, const PixelQuad& q) {
    return TextLayout::Fit(text, PixelSize(style), MinPixelSize(style), style.bold,
                           int(Distance(q[0], q[3])), int(Distance(q[0], q[1])));
}

const TextCache::Rendered* ScreenDrawContext::Lines(TextCache& texts, const std::string& text, int pixelSize,
                                                    int minPixelSize, bool bold, TextAnchor alignment,
                                                    const PixelQuad& q) {
    const float w = Distance(q[0], q[3]), h = Distance(q[0], q[1]);
    if (w < 1 || h < 1) return nullptr;
    const int column = int(alignment) % 3;
    const auto align = column == 0   ? TextCache::Align::Left
                       : column == 1 ? TextCache::Align::Center
                                     : TextCache::Align::Right;
    const TextLayout::Fitted fitted = TextLayout::Fit(text, pixelSize, minPixelSize, bold, int(w), int(h));
    // Broken into lines already: the font's own wrap measures a little differently and would
    // break them again.
    return texts.Get(fitted.lines, fitted.pixelSize, bold, 0, align);
}

void ScreenDrawContext::TextIn(const std::string& text, int pixelSize, int minPixelSize, bool bold,
                               TextAnchor alignment, const PixelQuad& q, Color color) {
    if (Hidden()) return;
    const float w = Distance(q[0], q[3]), h = Distance(q[0], q[1]);
    const int column = int(alignment) % 3, row = int(alignment) / 3;  // row 0 is the top
    const TextCache::Rendered* r = Lines(texts_, text, pixelSize, minPixelSize, bold, alignment, q);
    if (!r || r->width <= 0 || r->height <= 0) return;
    const float tw = float(r->width), th = float(r->height);
    // In the quad's own frame: x along its bottom edge, y up its left edge, from the bottom left.
    const float x0 = std::round(column == 0 ? 0 : column == 1 ? (w - tw) / 2 : w - tw);
    const float y0 = std::round(row == 0 ? h - th : row == 1 ? (h - th) / 2 : 0);
    const float cx0 = std::max(x0, 0.0f), cx1 = std::min(x0 + tw, w);
    const float cy0 = std::max(y0, 0.0f), cy1 = std::min(y0 + th, h);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const Vec2 ux = (q[3] - q[0]) / w, uy = (q[1] - q[0]) / h;
    auto at = [&](float x, float y) { return q[0] + ux * x + uy * y; };
    Fill(r->texture, {at(cx0, cy0), at(cx0, cy1), at(cx1, cy1), at(cx1, cy0)}, color,
         {(cx0 - x0) / tw, (cy0 - y0) / th, (cx1 - x0) / tw, (cy1 - y0) / th});
}

void ScreenDrawContext::RoundedBox(float x, float y, float width, float height, float radius, Color color) {
    if (Hidden() || width <= 0 || height <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(width, height) / 2);
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a * alpha())};
    if (c.a == 0) return;
    constexpr int kSteps = 8;
    std::vector<SDL_Vertex> v;
    v.push_back({{x + width / 2, y + height / 2}, c, {0, 0}});
    const Vec2 centres[4] = {{x + width - radius, y + radius},
                             {x + radius, y + radius},
                             {x + radius, y + height - radius},
                             {x + width - radius, y + height - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSteps; ++i) {
            // Counter-clockwise on screen from the right: each corner sweeps a quarter turn.
            const float a = (corner * 90.0f + 90.0f * i / kSteps) * kDeg2Rad;
            v.push_back({{centres[corner].x + radius * std::cos(a), centres[corner].y - radius * std::sin(a)},
                         c,
                         {0, 0}});
        }
    }
    std::vector<int> idx;
    const int ring = int(v.size()) - 1;
    for (int i = 0; i < ring; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        idx.push_back(1 + (i + 1) % ring);
    }
    list_.Triangles(nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()), CurrentClip());
}

void ScreenDrawContext::PushClip(const WorldQuad& quad) {
    const PixelQuad p = ToPixels(quad);
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p)
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    // Far outside the screen is as good as at its edge, and keeps the int conversion defined.
    auto px = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
    Clip c{px(std::floor(x0)), px(std::floor(y0)), px(std::ceil(x1)), px(std::ceil(y1))};
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        c = {0, 0, 0, 0};
    const Clip outer = clips_.empty() ? Clip{0, 0, width_, height_} : clips_.back();
    c = {std::max(c.x0, outer.x0), std::max(c.y0, outer.y0), std::min(c.x1, outer.x1),
         std::min(c.y1, outer.y1)};
    clips_.push_back(c);
}

void ScreenDrawContext::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
