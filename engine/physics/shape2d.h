#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

// A collider's outline in world space, on the xy plane: a convex quad (a box through its
// object's rotation, scale and any skew above it) or a circle.
struct Shape2D {
    enum class Kind { Quad, Circle };
    Kind kind = Kind::Quad;
    std::array<Vec2, 4> corners{};  // Quad: in order around, either winding
    Vec2 center;                    // Circle
    float radius = 0;               // Circle
    Vec2 min, max;                  // bounds of either

    static Shape2D Quad(const std::array<Vec2, 4>& corners);
    static Shape2D Circle(Vec2 center, float radius);

    // Shapes that only touch along an edge or at a point do not overlap.
    bool Overlaps(const Shape2D& other) const;
    bool Contains(Vec2 point) const;
};

}  // namespace engine
