/*
 * Applies the vector tweened by TweenVector to one property of its own transform, on the frames
 * past the delay and once more at the end. Begin raises StartingEvents, prepares the start and
 * hands over to TweenVector; Completed puts the object exactly on endVector and then raises
 * EndingEvents. Rebalancing and the default vector both rewrite startingVector itself, so it need
 * not hold the value it was given.
 */
#include "game/components/tween_transforms.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

ENGINE_ENUM_NAMES(game::TweenTransforms::TransformTypes, "Position", "Rotation", "Scale", "LocalPosition",
                  "LocalRotation")
ENGINE_ENUM_NAMES(game::TweenTransforms::CopyTransforms, "None", "StartingVector", "EndingVector",
                  "DefaultVector")
ENGINE_ENUM_NAMES(game::TweenTransforms::SetTransforms, "None", "StartingVector", "EndingVector",
                  "DefaultVector")

namespace game {

using TransformTypes = TweenTransforms::TransformTypes;

void TweenTransforms::Describe(engine::TypeInfo<TweenTransforms>& t) {
    t.Base<TweenVector>();
    t.Field("ignoreRebalance", &TweenTransforms::ignoreRebalance);
    t.Field("TweenTransformProperty", &TweenTransforms::TweenTransformProperty);
    t.Field("CopyTransformTo", &TweenTransforms::CopyTransformTo);
    t.Field("SetTransformTo", &TweenTransforms::SetTransformTo);
    t.Field("StartingEvents", &TweenTransforms::StartingEvents);
    t.Field("EndingEvents", &TweenTransforms::EndingEvents);
    t.Field("useDefaultVector", &TweenTransforms::useDefaultVector);
    t.Field("defaultVector", &TweenTransforms::defaultVector);
    t.Field("defaultVectorSet", &TweenTransforms::defaultVectorSet);
    t.Method("RebalanceRotations", &TweenTransforms::RebalanceRotations);
    t.Method("UpdateTransformProperty", &TweenTransforms::UpdateTransformProperty);
}
ENGINE_REGISTER(TweenTransforms)

bool TweenTransforms::IsRotation() const {
    return TweenTransformProperty == TransformTypes::Rotation ||
           TweenTransformProperty == TransformTypes::LocalRotation;
}

void TweenTransforms::Awake() {
    // Only angles wrap: shifting a position or a scale by 360 would move it somewhere else.
    if (IsRotation()) RebalanceRotations();
    isPlaying = false;
}

void TweenTransforms::Begin() {
    // Raised first, so a listener can still change the ends that are rebalanced below. The Begin
    // that takes two vectors comes straight from TweenVector and passes by both this event and the
    // rebalancing.
    StartingEvents.Invoke();
    if (IsRotation()) RebalanceRotations();
    if (isPlaying && useDefaultVector && !defaultVectorSet) {
        defaultVectorSet = true;
        startingVector = defaultVector;
    }
    TweenVector::Begin();
}

void TweenTransforms::Update() {
    TweenVector::Update();
    if (isPlaying && delayOver) UpdateTransformProperty();
}

void TweenTransforms::Completed() {
    // TweenCompleted is raised inside this call, before the object is put on endVector; listeners
    // that need it in its final place belong on EndingEvents.
    TweenBase::Completed();
    vector3Results = endVector;
    UpdateTransformProperty();
    // Done once, guarded by defaultVectorSet. After a first run from 5 to 9 with a default of 0,
    // the next goes from 0 to 9. In SingleAndSwitch, Update exchanges the ends after this call, so
    // the playback goes from 9 to 0.
    if (useDefaultVector && startingVector != defaultVector && !defaultVectorSet) {
        defaultVectorSet = true;
        startingVector = defaultVector;
    }
    EndingEvents.Invoke();
}

void TweenTransforms::RebalanceRotations() {
    if (ignoreRebalance) return;
    float* starts[] = {&startingVector.x, &startingVector.y, &startingVector.z};
    const float ends[] = {endVector.x, endVector.y, endVector.z};
    for (int axis = 0; axis < 3; ++axis) {
        float& start = *starts[axis];
        // From 350 to 10 the difference is 340, so the start becomes -10 and the turn is 20
        // degrees, not 340. From 0 to 200 it is -200: the start becomes 360 and the turn 160. A
        // difference of exactly 180 is left alone. `d` is not worked out again, so an axis shifts
        // by one full turn at most.
        const float d = start - ends[axis];
        if (d > 180) start -= 360;
        if (d < -180) start += 360;
        if (start == 360) {
            // A start of a full turn: the object is put just short of it, where the run now begins.
            engine::Vec3 e = transform()->localEulerAngles();
            float* angles[] = {&e.x, &e.y, &e.z};
            *angles[axis] = 359.99f;
            // The angles are read, changed on one axis and set back together, which keeps the
            // other two as they were.
            transform()->SetLocalEulerAngles(e);
        }
    }
}

void TweenTransforms::UpdateTransformProperty() {
    engine::Transform* t = transform();
    switch (TweenTransformProperty) {
        case TransformTypes::Position:
            t->SetPosition(vector3Results);
            break;
        case TransformTypes::Rotation:
            t->SetEulerAngles(vector3Results);
            break;
        case TransformTypes::Scale:
            t->SetLocalScale(vector3Results);
            break;
        case TransformTypes::LocalPosition:
            t->SetLocalPosition(vector3Results);
            break;
        case TransformTypes::LocalRotation:
            t->SetLocalEulerAngles(vector3Results);
            break;
    }
}

}  // namespace game
