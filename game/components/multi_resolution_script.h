#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Transform;
}

namespace game {

// Adapts its object once, when the scene starts, by how much wider the screen's aspect is than
// a design aspect of 768:1024: its local scale, and its local position about the camera.
class MultiResolutionScript : public engine::Script {
    ENGINE_COMPONENT(MultiResolutionScript)

public:
    bool multiResScale = false;
    bool multiResPosition = false;
    // How the two scale factors combine, tested in this order.
    bool multiResStretch = false;
    bool multiResMaxRatio = false;
    bool multiResMinRatio = false;
    bool multiResAvgRatio = false;
    // The aspect's two terms; the scale step overwrites them with the screen's.
    float designAspectX = 0;
    float designAspectY = 0;
    // Where the camera stands; without one, the game's camera on the axis (0, 0).
    engine::Ref<engine::Transform> HUDCamera;

    void Start() override;

    float getXVal(float x) const;
    float getYVal(float y) const;

private:
    float Ratio() const { return designAspectX / designAspectY; }
    void ScaleStep();
    void PositionStep();
};

}  // namespace game
