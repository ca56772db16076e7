#pragma once

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite stretched over its rect, or a plain tinted rect when it has none.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)

public:
    engine::Sprite sprite;
    // Fit the sprite's own shape inside the rect, centred, instead of stretching it.
    bool preserveAspect = false;

    // Sizes the rect to the sprite's native size; false (rect untouched) when it has none.
    bool SetNativeSize();
    // The quad the sprite covers: the rect, or the aspect-fitted part of it.
    WorldQuad DrawQuad() const;

    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
