#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// A Catmull-Rom curve through points. The first and last points only shape the ends: the curve
// runs from the second point to the one before last, through every point between. Positions along
// it are by distance, so a tween along it moves at an even speed before its ease.
class Spline {
public:
    enum class Kind { Centripetal, Uniform };

    Spline() = default;
    // Fewer than four points make no curve (valid() is false).
    explicit Spline(std::vector<Vec3> points, Kind kind = Kind::Centripetal);

    bool valid() const { return points_.size() >= 4; }
    const std::vector<Vec3>& points() const { return points_; }
    float Length() const { return length_; }

    // The point at the fraction u of the length, u in [0, 1].
    Vec3 Point(float u) const;
    // The direction of travel there, of unit length (zero on a curve with no length).
    Vec3 Direction(float u) const;

private:
    // The point at parameter s of segment i, from points_[i + 1] (s = 0) to points_[i + 2] (s = 1).
    Vec3 OnSegment(size_t i, float s) const;

    std::vector<Vec3> points_;
    Kind kind_ = Kind::Centripetal;
    // Arc length at evenly spaced parameters of each segment, to map distance to parameter.
    std::vector<float> table_;
    float length_ = 0;
};

}  // namespace engine
