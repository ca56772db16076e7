#pragma once

#include "engine/core/script.h"
#include "engine/render/draw_context.h"

namespace engine {

// Clips its subtree, drawing and pointer alike, to its rect. Destroying the component ends
// the clipping.
class Mask : public Script, public Drawable {
    ENGINE_COMPONENT(Mask)

public:
    // Whether the graphic on the mask's own object is drawn; it clips either way.
    bool showMaskGraphic = true;

    void Enter(DrawContext& ctx) override;
    void Exit(DrawContext& ctx) override;

private:
    bool pushed_ = false;
};

}  // namespace engine
