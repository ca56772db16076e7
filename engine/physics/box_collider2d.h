#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

// A box around its object's pivot + offset. With no size given (zero) and `autoSize` on, the
// box is the object's rect, so a UI object's box follows its rect as it is laid out; an object
// without a rect then gets a 1 x 1 box. Rotation and non-uniform scale make it an oriented
// quad in the world (a parallelogram under a rotated, non-uniformly scaled parent).
class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)

public:
    Vec2 size;  // local units; zero = follow the rect
    bool autoSize = true;

    // Local centre and size of the box as used now.
    Vec2 localCenter() const;
    Vec2 localSize() const;
    Shape2D WorldShape() const override;
};

}  // namespace engine
