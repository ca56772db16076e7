#pragma once

#include "engine/core/script.h"
#include "engine/render/draw_context.h"

namespace engine {

class GameObject;

// Fades its whole subtree and decides whether the pointer reaches into it.
class CanvasGroup : public Script, public Drawable {
    ENGINE_COMPONENT(CanvasGroup)

public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;

    void Enter(DrawContext& ctx) override;
    void Exit(DrawContext& ctx) override;

    // False when an enabled group on `go` or above it is not interactable.
    static bool AllowsInteraction(const GameObject* go);

private:
    bool pushed_ = false;
};

}  // namespace engine
