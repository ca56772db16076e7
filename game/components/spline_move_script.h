#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/tween/spline.h"

namespace engine {
class Transform;
}

namespace game {

// Sends its object once along a curve through the children of `cubes`, a second after the
// scene starts; the first and last children only shape the ends.
class SplineMoveScript : public engine::Script {
    ENGINE_COMPONENT(SplineMoveScript)

public:
    static constexpr float kNominalTime = 6;
    static constexpr float kSpeed = 5;  // world units a second; decides the duration
    static constexpr float kDelay = 1;

    engine::Ref<engine::Transform> cubes;

    void Start() override;

    const engine::Spline& path() const { return visualizePath; }

private:
    engine::Spline visualizePath;
};

}  // namespace game
