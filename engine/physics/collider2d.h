#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/shape2d.h"

namespace engine {

class Rigidbody2D;

// An overlap area of its object, evaluated in world space through the object's full
// transform. Overlaps are reported only where a body is involved: a collider belongs to the
// nearest live Rigidbody2D on its own object or above it, and a pair is tested when at least
// one side has a body and the two do not share one. There is no collision response, so
// `isTrigger` changes nothing here; it is kept for the scenes that set it.
class Collider2D : public Component {
    ENGINE_COMPONENT(Collider2D)

public:
    bool isTrigger = false;
    Vec2 offset;  // in the object's local units

    virtual Shape2D WorldShape() const = 0;

    // The nearest enabled body on an active object, from this object up; null when none.
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 world) const;
    // Whether the two shapes overlap now, bodies or not.
    bool Overlaps(const Collider2D& other) const;

    long id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D();
    // Logs a field a scene got wrong, once per collider.
    void ReportField(const char* field, const std::string& problem) const;

private:
    long id_;
    mutable bool reported_ = false;
};

}  // namespace engine
