#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/draw_context.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

class SpriteCache;
class TextCache;

// Four corners in target pixels, origin at the top left: bottom left, top left, top right,
// bottom right of what they bound.
using PixelQuad = std::array<Vec2, 4>;

// Drawing on an SDL renderer's target: world quads become pixel triangles, so rotated and
// scaled pictures come out right; clips are the pixel bounds of their quads.
class ScreenDrawContext : public DrawContext {
public:
    // `target`, when given, is the renderer's own surface, for the fills SDL blends slowly.
    ScreenDrawContext(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts,
                      SDL_Surface* target = nullptr);
    ~ScreenDrawContext() override;

    void Sprite(const engine::Sprite& sprite, const WorldQuad& quad, Color tint,
                const std::array<float, 4>& uv = {0, 0, 1, 1}) override;
    void Picture(const Texture& texture, const WorldQuad& quad, Color tint) override;
    void Text(const std::string& text, const TextStyle& style, const WorldQuad& quad, Color tint) override;
    void PushClip(const WorldQuad& quad) override;
    void PopClip() override;

    static PixelQuad ToPixels(const WorldQuad& quad);
    // The pixels a picture on the quad covers, across and up: what Fill copies it to.
    static Vec2 DrawnSize(const PixelQuad& quad);
    // The size of the whole picture when `uv` of it covers the quad: what a sprite is made at.
    static Vec2 WholeSize(const PixelQuad& quad, const std::array<float, 4>& uv);
    // `uv` as for Sprite: min x, min y, max x, max y, y up.
    void Fill(SDL_Texture* texture, const PixelQuad& quad, Color color,
              const std::array<float, 4>& uv = {0, 0, 1, 1});
    // Text inside the quad, aligned, wrapped at its width and cut at its edges.
    void TextIn(const std::string& text, int pixelSize, bool bold, TextAnchor alignment,
                const PixelQuad& quad, Color color);
    // An axis-aligned box with round corners, in pixels from the top left.
    void RoundedBox(float x, float y, float width, float height, float radius, Color color);

private:
    struct Clip {
        int x0, y0, x1, y1;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    void ApplyClip();
    void FillRect(const SDL_Rect& r, SDL_Color c);
    bool BlendOnTarget(const SDL_Rect& r, SDL_Color c);
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip, SDL_Color c);
    bool Hidden() const { return !clips_.empty() && clips_.back().empty(); }

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    SDL_Surface* target_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Clip> clips_;
};

}  // namespace engine
