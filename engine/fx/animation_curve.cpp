/*
 * Builds curves from keys and samples them. Constructors that take keys end in Sort, and AddKey
 * inserts in place, so keys_ stays in time order, which the binary searches in AddKey and Evaluate
 * rely on. Evaluate clamps outside the keys and blends the two neighbouring keys inside them.
 */
#include "engine/fx/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve() : keys_{{0, 0, 0, 0}, {1, 1, 0, 0}} {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve::AnimationCurve(const std::vector<Vec3>& keys) {
    keys_.reserve(keys.size());
    for (const Vec3& k : keys) keys_.push_back({k.x, k.y, k.z, k.z});
    Sort();
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time would divide by zero; slope 0 leaves a plain jump from v0 to v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve(std::vector<Keyframe>{{0, value, 0, 0}});
}

void AnimationCurve::Sort() {
    // Stable, so of two keys at one time the later given stays last and wins the jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        keys_.insert(it, key);
    }
}

float AnimationCurve::duration() const {
    return keys_.size() < 2 ? 0 : keys_.back().time - keys_.front().time;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    // NaN fails both range comparisons, and the search below would then return end(), which must
    // not be dereferenced.
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // First key strictly after t; the segment starts at the key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const Keyframe& k) { return x < k.time; });
    // Past the two early returns, a.time <= t < b.time, so both neighbours exist and dt is above
    // zero even where keys share a time.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. The
    // default curve at t = 0.25 gives h01 = 0.15625, which is its value there.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
