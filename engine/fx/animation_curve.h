#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// One key of a curve; tangents are slopes (value per unit of time). An infinite tangent holds
// the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A value over time through keys joined by cubic Hermite segments. Before the first key the
// curve reads the first value and after the last key the last value.
//
// Scene files give a curve as a list of [time, value] or [time, value, slope] (one slope for
// both sides of the key), so a component registers a std::vector<Vec3> field and builds the
// curve from it: [[0, 0], [1, 1]] is the default ease in and out.
class AnimationCurve {
public:
    // From (0, 0) to (1, 1) with flat tangents: 3t² − 2t³.
    AnimationCurve();
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Each entry is (time, value, slope).
    explicit AnimationCurve(const std::vector<Vec3>& keys);

    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    float Evaluate(float t) const;

    // Keeps the keys in time order; a key at a time already taken replaces it.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time from the first key to the last; 0 for fewer than two keys.
    float duration() const;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
