#pragma once

#include "engine/core/script.h"

namespace engine {

// Makes its object the screen-filling UI rect on the camera's canvas plane, fitted so the
// 1280 x 720 reference frame shows whole: wider screens add width, narrower ones height (see
// Screen). Re-laid on a resize, so anchored children keep to their edges and corners.
class Canvas : public Script {
    ENGINE_COMPONENT(Canvas)

public:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Puts the rect back over the screen; runs by itself on every resize.
    void Relayout();

private:
    int listener_ = 0;
};

}  // namespace engine
