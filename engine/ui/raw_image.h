#pragma once

#include <array>
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// A picture made at run time (a snapshot) over its rect; set from code, not from scene files.
class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)

public:
    std::shared_ptr<Texture> texture;
    // The part of the picture shown: min x, min y, max x, max y in 0..1, y up.
    std::array<float, 4> uvRect{0, 0, 1, 1};

    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
