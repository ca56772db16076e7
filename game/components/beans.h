#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps a dragged object inside a circle round `container` or inside a rectangle of half
// extents `rectSize` round it, while the limit is on.
class Beans : public engine::Script {
    ENGINE_COMPONENT(Beans)

public:
    enum class RectType { Sphere = 0, Rectangle = 1 };

    engine::Ref<engine::Transform> container;
    engine::Vec3 center;
    engine::Vec3 position;
    float maxDistance = 1;
    RectType rectType = RectType::Sphere;
    engine::Vec3 rectSize;
    float heigth = 0;  // kept for the scenes that set it; nothing reads it
    bool isEnable = false;

    void Start() override;
    // After the frame's drag moved it.
    void LateUpdate() override;

    void EnableLimit();
    void DisableLimit();

private:
    float zPos = 0;
    engine::Vec3 maxLimit;
    engine::Vec3 minLimit;
};

}  // namespace game
