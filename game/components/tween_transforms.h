#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "game/components/tween_vector.h"

namespace game {

// Drives the position, rotation or scale of its own transform with the tweened vector.
class TweenTransforms : public TweenVector {
    ENGINE_COMPONENT(TweenTransforms)

public:
    enum class TransformTypes { Position = 0, Rotation = 1, Scale = 2, LocalPosition = 3, LocalRotation = 4 };
    enum class CopyTransforms { None = 0, StartingVector = 1, EndingVector = 2, DefaultVector = 3 };
    enum class SetTransforms { None = 0, StartingVector = 1, EndingVector = 2, DefaultVector = 3 };

    bool ignoreRebalance = false;
    TransformTypes TweenTransformProperty = TransformTypes::Position;
    // Editing aids only; the running game leaves them alone.
    CopyTransforms CopyTransformTo = CopyTransforms::None;
    SetTransforms SetTransformTo = SetTransforms::None;
    engine::Event<> StartingEvents;
    engine::Event<> EndingEvents;
    // When set, the first run that ends (or is restarted) makes `defaultVector` the start from then on.
    bool useDefaultVector = false;
    engine::Vec3 defaultVector;
    bool defaultVectorSet = false;

    void Awake() override;
    void Begin() override;
    using TweenVector::Begin;
    void Completed() override;
    void Update() override;

    // Moves the start of a rotation by a full turn where that makes the turn shorter.
    void RebalanceRotations();
    void UpdateTransformProperty();

private:
    bool IsRotation() const;
};

}  // namespace game
