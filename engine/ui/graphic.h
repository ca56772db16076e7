#pragma once

#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/render/draw_context.h"

namespace engine {

// Something on the canvas that draws into its rect and can take the pointer.
class Graphic : public Script, public Drawable {
    ENGINE_COMPONENT(Graphic)

public:
    Color color;
    bool raycastTarget = true;

    // Whether the screen point falls on this graphic's rect as the camera sees it.
    virtual bool Raycast(Vec2 screen) const;

    // A run-time multiplier on `color` (a button's pressed look), never saved with the scene.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // color × tint × the alpha of the groups around it.
    Color DrawColor(const DrawContext& ctx) const;

    // A mask on this object may hide its own graphic while still clipping.
    bool HiddenByMask() const;

private:
    Color tint_;
};

}  // namespace engine
