#pragma once

#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/ui/stage.h"

namespace engine {

// Keeps its object waiting just beyond one edge of the screen, at every screen shape, until
// something moves it on stage; a resize while it waits puts it by the new edge. A controller
// that sends it away again asks `position()` (or `Stage::OffStagePosition`) for where to go.
class OffStage : public Script {
    ENGINE_COMPONENT(OffStage)

public:
    Stage::Edge edge = Stage::Edge::Right;
    float margin = Stage::kMargin;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Moves the object beyond its edge now.
    void Place();
    // The local position beyond the edge for the object as it is now.
    Vec3 position() const;

private:
    int listener_ = 0;
    bool placed_ = false;
    Vec3 placedAt_;
};

}  // namespace engine
