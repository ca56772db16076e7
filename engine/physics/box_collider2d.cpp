/*
 * Turns a box in local units into a world quad. localCenter and localSize decide between the
 * object's rect and the given fields, and WorldShape sends the four corners through the transform
 * on each call, so layout or movement needs no refresh step here.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace engine {

void BoxCollider2D::Describe(TypeInfo<BoxCollider2D>& t) {
    t.Base<Collider2D>();
    t.Field("size", &BoxCollider2D::size);
    t.Field("autoSize", &BoxCollider2D::autoSize);
}
ENGINE_REGISTER(BoxCollider2D)

namespace {
bool FollowsRect(const BoxCollider2D& b) {
    // Both components must be zero to follow the rect; a size of (0, 3) is used as given.
    return b.autoSize && b.size == Vec2{};
}
}  // namespace

Vec2 BoxCollider2D::localCenter() const {
    if (FollowsRect(*this) && transform()->isRect()) return transform()->rect().center() + offset;
    return offset;
}

Vec2 BoxCollider2D::localSize() const {
    if (FollowsRect(*this)) return transform()->isRect() ? transform()->rect().size() : Vec2{1, 1};
    if (size.x < 0 || size.y < 0) {
        // The magnitude is used on each call, though the message is logged at most once.
        ReportField("size",
                    Str("must not be negative, got (", size.x, ", ", size.y, "); using its magnitude"));
        return {std::fabs(size.x), std::fabs(size.y)};
    }
    return size;
}

Shape2D BoxCollider2D::WorldShape() const {
    const Vec2 c = localCenter();
    const Vec2 h = localSize() / 2;
    const Vec2 local[4] = {
        {c.x - h.x, c.y - h.y}, {c.x - h.x, c.y + h.y}, {c.x + h.x, c.y + h.y}, {c.x + h.x, c.y - h.y}};
    std::array<Vec2, 4> world;
    for (int i = 0; i < 4; ++i) world[i] = transform()->TransformPoint(Vec3(local[i])).xy();
    return Shape2D::Quad(world);
}

}  // namespace engine
