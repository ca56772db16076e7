#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace engine {

class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float fontSize = 32;  // UI units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // The text object's scale over its canvas (a button popping bigger), so the letters grow with it.
    float scale = 1;
    // As small as the letters may shrink to keep a long text inside its box.
    float minFontSize = 20;
};

// Bottom left, top left, top right, bottom right, in world space.
using WorldQuad = std::array<Vec3, 4>;

// What a component that draws talks to. The renderer walks the objects in hierarchy order
// (later siblings on top) and hands each drawable this context; alpha pushed by a canvas
// group and clips pushed by a mask apply to everything drawn until they are popped.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // A sprite stretched over the quad, tinted; an empty sprite draws a plain tinted quad.
    // `uv` picks part of the picture (min x, min y, max x, max y in 0..1, y up).
    virtual void Sprite(const engine::Sprite& sprite, const WorldQuad& quad, Color tint,
                        const std::array<float, 4>& uv = {0, 0, 1, 1}) = 0;
    virtual void Picture(const Texture& texture, const WorldQuad& quad, Color tint) = 0;
    virtual void Text(const std::string& text, const TextStyle& style, const WorldQuad& quad, Color tint) = 0;

    // Multiplies the alpha of everything drawn until PopAlpha.
    void PushAlpha(float alpha);
    void PopAlpha();
    float alpha() const { return alpha_.empty() ? 1.0f : alpha_.back(); }

    // Clips to the quad's screen bounds (within any clip already pushed).
    virtual void PushClip(const WorldQuad& quad) = 0;
    virtual void PopClip() = 0;

private:
    std::vector<float> alpha_;
};

// A mixin for components that draw. Enter runs before the object's own drawing and Exit
// after its children, so a group's alpha or a mask's clip covers the whole subtree.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Enter(DrawContext&) {}
    virtual void Draw(DrawContext&) {}
    virtual void Exit(DrawContext&) {}
};

}  // namespace engine
