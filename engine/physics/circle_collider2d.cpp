/*
 * Works out the circle's centre and radius in local units, from the rect or the given fields, and
 * WorldShape then carries both into the world on each call.
 */
#include "engine/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace engine {

void CircleCollider2D::Describe(TypeInfo<CircleCollider2D>& t) {
    t.Base<Collider2D>();
    t.Field("radius", &CircleCollider2D::radius);
}
ENGINE_REGISTER(CircleCollider2D)

Vec2 CircleCollider2D::localCenter() const {
    // Any non-zero radius turns off centring on the rect, leaving the pivot plus offset.
    if (radius == 0 && transform()->isRect()) return transform()->rect().center() + offset;
    return offset;
}

float CircleCollider2D::localRadius() const {
    if (radius < 0) {
        ReportField("radius", Str("must not be negative, got ", radius, "; using its magnitude"));
        return -radius;
    }
    if (radius > 0) return radius;
    if (!transform()->isRect()) return 0.5f;
    const Rect r = transform()->rect();
    // A 100 x 40 rect gives a radius of 20.
    return std::min(std::fabs(r.width), std::fabs(r.height)) / 2;
}

Shape2D CircleCollider2D::WorldShape() const {
    const Transform* t = transform();
    const Vec2 c = localCenter();
    const Vec2 center = t->TransformPoint(Vec3(c)).xy();
    // Unit steps along both local axes measure the scale the whole chain applies, skew included.
    const float sx = (t->TransformPoint(Vec3(c + Vec2{1, 0})).xy() - center).Length();
    const float sy = (t->TransformPoint(Vec3(c + Vec2{0, 1})).xy() - center).Length();
    // With an unrotated scale of (2, 3), sx is 2 and sy is 3, so a radius of 0.5 becomes 1.5.
    return Shape2D::Circle(center, localRadius() * std::max(sx, sy));
}

}  // namespace engine
