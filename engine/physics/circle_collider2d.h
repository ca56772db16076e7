#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

// A circle around its object's pivot + offset. A radius of zero (the default) follows the
// object: half the smaller side of its rect, centred on the rect, or 0.5 without a rect.
// Under non-uniform scale the circle stays a circle with the larger of the two scaled radii,
// so it covers what the object shows rather than shrinking into it.
class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)

public:
    float radius = 0;  // local units; zero = follow the rect

    Vec2 localCenter() const;
    float localRadius() const;
    Shape2D WorldShape() const override;
};

}  // namespace engine
