#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/display_list.h"
#include "engine/render/draw_context.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_layout.h"

namespace engine {

class SpriteCache;

// Four corners in target pixels, origin at the top left: bottom left, top left, top right,
// bottom right of what they bound.
using PixelQuad = std::array<Vec2, 4>;

// Drawing on the screen, recorded in a display list: world quads become pixel copies or
// triangles, so rotated and scaled pictures come out right; clips are the pixel bounds of
// their quads.
class ScreenDrawContext : public DrawContext {
public:
    // Records into `list`, begun at the screen's size.
    ScreenDrawContext(DisplayList& list, SpriteCache& sprites, TextCache& texts);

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
    // The text's size in pixels on this screen; 0 when too small to draw.
    static int PixelSize(const TextStyle& style);
    static int MinPixelSize(const TextStyle& style);
    // How the text is laid out in the quad: shrunk and wrapped to fit it where it can be.
    static TextLayout::Fitted Fit(const std::string& text, const TextStyle& style, const PixelQuad& quad);
    // The lines of text as drawn inside the quad, made when new; `minPixelSize` below
    // `pixelSize` lets a text too long for the quad shrink.
    static const TextCache::Rendered* Lines(TextCache& texts, const std::string& text, int pixelSize,
                                            int minPixelSize, bool bold, TextAnchor alignment, const PixelQuad& quad);
    // Text inside the quad, aligned, wrapped at its width and cut at its edges.
    void TextIn(const std::string& text, int pixelSize, int minPixelSize, bool bold, TextAnchor alignment,
                const PixelQuad& quad, Color color);
    // An axis-aligned box with round corners, in pixels from the top left.
    void RoundedBox(float x, float y, float width, float height, float radius, Color color);

private:
    using Clip = DisplayList::Box;
    Clip CurrentClip() const { return clips_.empty() ? list_.screen() : clips_.back(); }
    bool Hidden() const { return !clips_.empty() && clips_.back().empty(); }

    DisplayList& list_;
    SpriteCache& sprites_;
    TextCache& texts_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Clip> clips_;
};

}  // namespace engine
