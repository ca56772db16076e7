#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

// Adapts its object to the screen once, when it wakes, against a portrait design resolution:
// its local scale, or its rect's size, by the ratio of the screen to the design on each axis.
class MultiRes : public engine::Script {
    ENGINE_COMPONENT(MultiRes)

public:
    // How the two axis factors combine ("Type" is taken by every component's type descriptor).
    enum class Types { Min = 0, Max = 1, Average = 2, Stretch = 3 };
    enum class MultiResComponent { Scale = 0, Rect = 1 };

    Types type = Types::Min;
    MultiResComponent mrComponent = MultiResComponent::Scale;
    // Shared by every instance: width 640, height 960 pixels.
    static engine::Vec2 designResolution;

    void Awake() override;
    void DoMultiResScale();
    void DoMultiResRect();

    // Screen pixels against the design resolution, times x (or y).
    static float GetMultiResX(float x);
    static float GetMultiResY(float y);

private:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Transform> rect;

    // The two axis factors of the local scale, combined by `type`.
    engine::Vec2 Factors() const;
};

}  // namespace game
