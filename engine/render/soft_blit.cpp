#include "engine/render/soft_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Four pixels at a time: 32-bit lanes, or two 8-bit channels in the 16-bit halves of each.
using U32x4 = uint32_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));

inline U32x4 Splat(uint32_t v) {
    return U32x4{v, v, v, v};
}

const U32x4 kPairs = Splat(0x00FF00FFu);

// x / 255, exact for any 16-bit x.
inline U16x8 Div255(U16x8 x) {
#if defined(__SSE2__)
    return (U16x8)_mm_srli_epi16(_mm_mulhi_epu16((__m128i)x, _mm_set1_epi16(short(0x8081))), 7);
#else
    return (x + 1 + (x >> 8)) >> 8;  // up to 255 * 255
#endif
}

inline U32x4 SwapRedBlue(U32x4 s) {
    return (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16);
}

inline U32x4 Pick(U32x4 where, U32x4 yes, U32x4 no) {
    return (yes & where) | (no & ~where);
}

// SDL's blend of a picture with its own alpha onto a target of the same channel order
// (its MMX loop): each channel s * a / 256 + d * (255 - a) / 256, rounded down apart, the
// alpha channel's own as s * 255 / 256; a clear pixel leaves the target and an opaque one
// replaces it.
inline U32x4 BlendSameOrder(U32x4 s, U32x4 d) {
    const U32x4 a = s >> 24, ia = 255 - a;
    const U16x8 aRb = (U16x8)(a | (a << 16)), aAg = (U16x8)(a | Splat(0xFF0000u)), iaAll = (U16x8)(ia | (ia << 16));
    const U16x8 rb = (((U16x8)(s & kPairs) * aRb) >> 8) + (((U16x8)(d & kPairs) * iaAll) >> 8);
    const U16x8 ag = (((U16x8)((s >> 8) & kPairs) * aAg) >> 8) + (((U16x8)((d >> 8) & kPairs) * iaAll) >> 8);
    const U32x4 out = (U32x4)rb | ((U32x4)ag << 8);
    const U32x4 clear = (U32x4)(a == 0), opaque = (U32x4)(a == 255);
    return Pick(clear, d, Pick(opaque, s, out));
}

// SDL's blend of a picture in the other channel order (red and blue swapped): in 32 bits,
// d + (s - d) * a / 256 with red and blue in one word, which comes to
// (d * (256 - a) + s * a) / 256 for each channel on its own, and the alpha channel's
// a + d * (255 - a) / 256.
inline U32x4 BlendSwapped(U32x4 s, U32x4 d) {
    const U32x4 a = s >> 24;
    s = SwapRedBlue(s);
    const U32x4 ka = 256 - a;
    const U16x8 sRb = (U16x8)(a | (a << 16)), dRb = (U16x8)(ka | (ka << 16));
    const U16x8 sAg = (U16x8)(a | Splat(256u << 16)), dAg = (U16x8)(ka | ((255 - a) << 16));
    const U16x8 rb = ((U16x8)(s & kPairs) * sRb + (U16x8)(d & kPairs) * dRb) >> 8;
    const U16x8 ag = ((U16x8)(((s >> 8) & 0xFFu) | (a << 16)) * sAg + (U16x8)((d >> 8) & kPairs) * dAg) >> 8;
    const U32x4 out = (U32x4)rb | ((U32x4)ag << 8);
    const U32x4 clear = (U32x4)(a == 0), opaque = (U32x4)(a == 255);
    return Pick(clear, d, Pick(opaque, s, out));
}

// SDL's generic blend of a tinted picture: each channel s * tint / 255, the alpha likewise,
// then s * a / 255 + d * (255 - a) / 255, every division rounded down on its own.
struct Tint {
    U16x8 rb, ag;  // the tint's blue and red, green and alpha, in the target's order
    bool swap;     // the picture's red and blue are the other way round
    bool alpha;    // the target keeps an alpha channel
};

inline U32x4 BlendTinted(U32x4 s, U32x4 d, const Tint& t) {
    if (t.swap) s = SwapRedBlue(s);
    U16x8 rb = Div255((U16x8)(s & kPairs) * t.rb), ag = Div255((U16x8)((s >> 8) & kPairs) * t.ag);
    const U32x4 a = (U32x4)ag >> 16, ia = 255 - a;
    rb = Div255(rb * (U16x8)(a | (a << 16)));
    ag = Div255(ag * (U16x8)(a | Splat(0xFF0000u)));
    const U16x8 iaAll = (U16x8)(ia | (ia << 16));
    rb += Div255((U16x8)(d & kPairs) * iaAll);
    ag += Div255((U16x8)((d >> 8) & kPairs) * iaAll);
    const U32x4 out = (U32x4)rb | ((U32x4)ag << 8);
    return t.alpha ? out : out & 0x00FFFFFFu;
}

// SDL's blended fill: the colour times its alpha, plus each channel times the rest, every
// division by 255 exact.
void BlendFillRow(uint32_t* p, int n, SDL_Color c, bool keepAlpha) {
    const uint32_t a = c.a, inva = 255 - a;
    const uint32_t sr = (c.r * a) / 255, sg = (c.g * a) / 255, sb = (c.b * a) / 255;
    const U32x4 rbAdd = Splat(sb | (sr << 16)), agAdd = Splat(sg | (a << 16));
    const U16x8 k = (U16x8)Splat(inva | (inva << 16));
    const U32x4 keep = Splat(keepAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu);
    auto blend = [&](U32x4 d) {
        const U16x8 rb = Div255((U16x8)(d & kPairs) * k), ag = Div255((U16x8)((d >> 8) & kPairs) * k);
        return (((U32x4)rb + rbAdd) | (((U32x4)ag + agAdd) << 8)) & keep;
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        U32x4 d;
        std::memcpy(&d, p + x, sizeof d);
        d = blend(d);
        std::memcpy(p + x, &d, sizeof d);
    }
    if (x == n) return;
    uint32_t last[4] = {};
    std::memcpy(last, p + x, sizeof(uint32_t) * (n - x));
    U32x4 d;
    std::memcpy(&d, last, sizeof d);
    d = blend(d);
    std::memcpy(last, &d, sizeof d);
    std::memcpy(p + x, last, sizeof(uint32_t) * (n - x));
}

Tint TintOf(Uint32 from, Uint32 to, SDL_Color mod) {
    const uint32_t r = mod.r, g = mod.g, b = mod.b, a = mod.a;
    // With no colour tint SDL leaves the colours alone, as a tint of white does.
    const bool coloured = (mod.r & mod.g & mod.b) != 0xFF;
    Tint tint{};
    tint.rb = (U16x8)Splat(coloured ? (b | (r << 16)) : 0x00FF00FFu);
    tint.ag = (U16x8)Splat((coloured ? g : 0xFFu) | (a << 16));
    tint.swap = from == SDL_PIXELFORMAT_ABGR8888;
    tint.alpha = to == SDL_PIXELFORMAT_ARGB8888;
    return tint;
}

// A row through a kernel four pixels at a time; the last few through a copy of four.
// `skipClear` where a clear pixel leaves the target as it is: a picture's empty margins
// then cost a look only. `opaque`, unless null, is what four opaque pixels come to alone.
template <typename Kernel, typename Opaque>
void Row(const uint32_t* s, uint32_t* d, int n, bool skipClear, Kernel kernel, Opaque opaque) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        U32x4 sv, dv;
        std::memcpy(&sv, s + x, sizeof sv);
        uint64_t pair[2];
        std::memcpy(pair, s + x, sizeof pair);
        if (skipClear && ((pair[0] | pair[1]) & 0xFF000000FF000000ull) == 0) continue;
        if constexpr (!std::is_same_v<Opaque, std::nullptr_t>) {
            if ((pair[0] & pair[1] & 0xFF000000FF000000ull) == 0xFF000000FF000000ull) {
                const U32x4 out = opaque(sv);
                std::memcpy(d + x, &out, sizeof out);
                continue;
            }
        }
        std::memcpy(&dv, d + x, sizeof dv);
        const U32x4 out = kernel(sv, dv);
        std::memcpy(d + x, &out, sizeof out);
    }
    if (x == n) return;
    uint32_t sl[4] = {}, dl[4] = {};
    std::memcpy(sl, s + x, sizeof(uint32_t) * (n - x));
    std::memcpy(dl, d + x, sizeof(uint32_t) * (n - x));
    U32x4 sv, dv;
    std::memcpy(&sv, sl, sizeof sv);
    std::memcpy(&dv, dl, sizeof dv);
    const U32x4 out = kernel(sv, dv);
    std::memcpy(dl, &out, sizeof out);
    std::memcpy(d + x, dl, sizeof(uint32_t) * (n - x));
}

enum class Way { Copy, DropAlpha, SameOrder, Swapped, Tinted };

// The blit SDL picks for these formats and flags, when it is one done here.
bool Choose(Uint32 from, Uint32 to, SDL_Color mod, SDL_BlendMode blend, Way& way) {
    const bool argb = from == SDL_PIXELFORMAT_ARGB8888, abgr = from == SDL_PIXELFORMAT_ABGR8888;
    if (!(argb || abgr) || !(to == SDL_PIXELFORMAT_ARGB8888 || to == SDL_PIXELFORMAT_RGB888)) return false;
    const bool tinted = (mod.r & mod.g & mod.b) != 0xFF || mod.a != 0xFF;
    if (blend == SDL_BLENDMODE_NONE) {
        if (tinted || !argb) return false;
        way = to == from ? Way::Copy : Way::DropAlpha;
        return true;
    }
    if (blend != SDL_BLENDMODE_BLEND) return false;
    way = tinted ? Way::Tinted : argb ? Way::SameOrder : Way::Swapped;
    return true;
}

}  // namespace

bool SoftBlit::Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Texture* SoftBlit::MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    const Uint32 format = surface->format->format;
    // A streaming texture of a software renderer is its surface, which a lock hands out.
    if (!Software(renderer) || (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) ||
        SDL_HasColorKey(surface))
        return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!t) return SDL_CreateTextureFromSurface(renderer, surface);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceColorMod(surface, &r, &g, &b);
    SDL_GetSurfaceAlphaMod(surface, &a);
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, mode);
    return t;
}

SDL_Texture* SoftBlit::Readable(SDL_Renderer* renderer, SDL_Texture* texture) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || !Software(renderer) || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
        access != SDL_TEXTUREACCESS_TARGET ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888))
        return texture;
    SDL_Texture* copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!copy) return texture;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    bool read = SDL_LockTexture(copy, nullptr, &pixels, &pitch) == 0;
    if (read) {
        read = SDL_SetRenderTarget(renderer, texture) == 0 &&
               SDL_RenderReadPixels(renderer, nullptr, format, pixels, pitch) == 0;
        SDL_UnlockTexture(copy);
        SDL_SetRenderTarget(renderer, was);
    }
    SDL_DestroyTexture(read ? texture : copy);
    return read ? copy : texture;
}

bool SoftBlit::Lock(SDL_Texture* texture, Pixels& out) {
    int access = 0;
    out = {};
    if (!texture || SDL_QueryTexture(texture, &out.format, &access, &out.w, &out.h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    return SDL_LockTexture(texture, nullptr, &out.data, &out.pitch) == 0;
}

SoftBlit::Pixels SoftBlit::Of(SDL_Surface* surface) {
    if (!surface) return {};
    return {surface->pixels, surface->pitch, surface->w, surface->h, surface->format->format};
}

bool SoftBlit::Knows(Uint32 from, Uint32 to, SDL_Color mod, SDL_BlendMode blend) {
    Way way;
    return Choose(from, to, mod, blend, way);
}

bool SoftBlit::Copy(const Pixels& from, const SDL_Rect& src, const Pixels& to, int x, int y, const SDL_Rect& clip,
                    SDL_Color mod, SDL_BlendMode blend) {
    Way way;
    if (!from.data || !to.data || !Choose(from.format, to.format, mod, blend, way)) return false;
    // Cut as SDL cuts a blit: to the picture, then to the clip within the target.
    int sx = src.x, sy = src.y, w = src.w, h = src.h;
    if (sx < 0) w += sx, x -= sx, sx = 0;
    w = std::min(w, from.w - sx);
    if (sy < 0) h += sy, y -= sy, sy = 0;
    h = std::min(h, from.h - sy);
    SDL_Rect area{0, 0, to.w, to.h}, cut;
    if (!SDL_IntersectRect(&area, &clip, &cut)) return true;
    if (int dx = cut.x - x; dx > 0) w -= dx, x += dx, sx += dx;
    if (int dx = x + w - cut.x - cut.w; dx > 0) w -= dx;
    if (int dy = cut.y - y; dy > 0) h -= dy, y += dy, sy += dy;
    if (int dy = y + h - cut.y - cut.h; dy > 0) h -= dy;
    if (w <= 0 || h <= 0) return true;
    const Tint tint = TintOf(from.format, to.format, mod);
    for (int row = 0; row < h; ++row) {
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from.data) +
                                                          size_t(sy + row) * from.pitch) + sx;
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.data) + size_t(y + row) * to.pitch) + x;
        switch (way) {
            case Way::Copy:
                std::memmove(d, s, size_t(w) * 4);
                break;
            case Way::DropAlpha:
                for (int i = 0; i < w; ++i) d[i] = s[i] & 0x00FFFFFFu;
                break;
            case Way::SameOrder:
                Row(s, d, w, true, BlendSameOrder, [](U32x4 v) { return v; });
                break;
            case Way::Swapped:
                Row(s, d, w, true, BlendSwapped, SwapRedBlue);
                break;
            case Way::Tinted:
                // Onto a target without alpha SDL writes every pixel, clear ones too, with
                // nothing in the fourth byte.
                Row(s, d, w, tint.alpha, [&](U32x4 sv, U32x4 dv) { return BlendTinted(sv, dv, tint); }, nullptr);
                break;
        }
    }
    return true;
}

bool SoftBlit::ScaledCut(const Pixels& from, const SDL_Rect& src, const Pixels& to, const SDL_Rect& dst,
                         const SDL_Rect& clip, SDL_Rect& fromPart, SDL_Rect& toPart) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    // In doubles, rounded at the end, as SDL does it.
    const double sw = double(dst.w) / src.w, sh = double(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
    if (sx0 < 0) dx0 -= sx0 * sw, sx0 = 0;
    if (sx1 > from.w) dx1 -= (sx1 - from.w) * sw, sx1 = from.w;
    if (sy0 < 0) dy0 -= sy0 * sh, sy0 = 0;
    if (sy1 > from.h) dy1 -= (sy1 - from.h) * sh, sy1 = from.h;
    SDL_Rect area{0, 0, to.w, to.h}, cut;
    if (!SDL_IntersectRect(&area, &clip, &cut)) return false;
    dx0 -= cut.x, dx1 -= cut.x, dy0 -= cut.y, dy1 -= cut.y;
    if (dx0 < 0) sx0 -= dx0 / sw, dx0 = 0;
    if (dx1 > cut.w) sx1 -= (dx1 - cut.w) / sw, dx1 = cut.w;
    if (dy0 < 0) sy0 -= dy0 / sh, dy0 = 0;
    if (dy1 > cut.h) sy1 -= (dy1 - cut.h) / sh, dy1 = cut.h;
    dx0 += cut.x, dx1 += cut.x, dy0 += cut.y, dy1 += cut.y;
    const SDL_Rect fs{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)),
                      int(std::round(sy1 - sy0))};
    const SDL_Rect fd{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)),
                      int(std::round(dy1 - dy0))};
    const SDL_Rect picture{0, 0, from.w, from.h};
    if (!SDL_IntersectRect(&picture, &fs, &fromPart)) fromPart = {};
    if (!SDL_IntersectRect(&cut, &fd, &toPart)) toPart = {};
    return toPart.w > 0 && toPart.h > 0 && fromPart.w > 0 && fromPart.h > 0;
}

bool SoftBlit::CopyScaled(const Pixels& from, const SDL_Rect& src, const Pixels& to, const SDL_Rect& dst,
                          const SDL_Rect& clip, SDL_Color mod) {
    Way way;
    if (!from.data || !to.data || !Choose(from.format, to.format, mod, SDL_BLENDMODE_BLEND, way)) return false;
    if (src.w == dst.w && src.h == dst.h) return Copy(from, src, to, dst.x, dst.y, clip, mod, SDL_BLENDMODE_BLEND);
    SDL_Rect s2, d2;
    if (!ScaledCut(from, src, to, dst, clip, s2, d2)) return true;
    if (s2.w > 0xFFFF || s2.h > 0xFFFF || d2.w > 0xFFFF || d2.h > 0xFFFF) return false;
    Tint tint = TintOf(from.format, to.format, mod);
    // SDL steps through the picture in 16.16, from half a step in.
    const int incy = (s2.h << 16) / d2.h, incx = (s2.w << 16) / d2.w;
    uint32_t posy = uint32_t(incy / 2);
    std::vector<uint32_t> picked(size_t(d2.w));
    for (int row = 0; row < d2.h; ++row, posy += uint32_t(incy)) {
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from.data) +
                                                          size_t(s2.y + int(posy >> 16)) * from.pitch) + s2.x;
        uint32_t posx = uint32_t(incx / 2);
        for (int i = 0; i < d2.w; ++i, posx += uint32_t(incx)) picked[size_t(i)] = s[posx >> 16];
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.data) + size_t(d2.y + row) * to.pitch) + d2.x;
        Row(picked.data(), d, d2.w, tint.alpha, [&](U32x4 sv, U32x4 dv) { return BlendTinted(sv, dv, tint); },
            nullptr);
    }
    return true;
}

bool SoftBlit::Fill(const Pixels& to, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color) {
    const bool alpha = to.format == SDL_PIXELFORMAT_ARGB8888;
    if (!to.data || !(alpha || to.format == SDL_PIXELFORMAT_RGB888)) return false;
    // SDL fills a rectangle of no width or height one pixel across.
    const SDL_Rect r{rect.x, rect.y, std::max(rect.w, 1), std::max(rect.h, 1)}, area{0, 0, to.w, to.h};
    SDL_Rect cut, at;
    if (!SDL_IntersectRect(&area, &clip, &cut) || !SDL_IntersectRect(&r, &cut, &at)) return true;
    const uint32_t solid = (alpha ? 0xFF000000u : 0u) | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
    for (int row = 0; row < at.h; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.data) + size_t(at.y + row) * to.pitch) + at.x;
        if (color.a == 255)
            std::fill_n(d, at.w, solid);
        else
            BlendFillRow(d, at.w, color, alpha);
    }
    return true;
}

}  // namespace engine
