/*
 * Pulls an object back inside a circle or a rectangle after it has moved. Start takes the centre
 * and works out the rectangle's limits; LateUpdate then reads the position, limits it and writes
 * it back while `isEnable` is set.
 */
#include "game/components/beans.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

ENGINE_ENUM_NAMES(game::Beans::RectType, "Sphere", "Rectangle");

namespace game {

using engine::Vec3;

namespace {
constexpr float kNoDirection = 0.00001f;
}

void Beans::Describe(engine::TypeInfo<Beans>& t) {
    t.Base<engine::Script>();
    t.Field("container", &Beans::container);
    t.Field("center", &Beans::center);
    t.Field("position", &Beans::position);
    t.Field("maxDistance", &Beans::maxDistance);
    t.Field("rectType", &Beans::rectType);
    t.Field("rectSize", &Beans::rectSize);
    t.Field("heigth", &Beans::heigth);
    t.Field("isEnable", &Beans::isEnable);
    t.Method("EnableLimit", &Beans::EnableLimit);
    t.Method("DisableLimit", &Beans::DisableLimit);
}
ENGINE_REGISTER(Beans)

void Beans::Start() {
    // Without a container the `center` set beforehand stands.
    if (container) center = container->position();
    position = transform()->position();
    zPos = position.z;
    // With centre (10, 5) and `rectSize` (3, 2), x runs from 7 to 13 and y from 3 to 7. A negative
    // size would put the minimum above the maximum, which std::clamp does not allow.
    maxLimit = center + rectSize;
    minLimit = center - rectSize;
}

void Beans::LateUpdate() {
    if (!isEnable) return;
    position = transform()->position();
    if (rectType == RectType::Rectangle) {
        position.x = std::clamp(position.x, minLimit.x, maxLimit.x);
        position.y = std::clamp(position.y, minLimit.y, maxLimit.y);
    } else {
        const Vec3 away = position - center;
        const float length = away.Length();
        if (length > maxDistance) {
            // With centre (0, 0, 0) and `maxDistance` 1, an object at (3, 4, 0) has length 5 and
            // direction (0.6, 0.8), and lands on (0.6, 0.8). The zero direction avoids dividing by
            // a length near 0.
            const Vec3 dir = length < kNoDirection ? Vec3{} : away / length;
            const Vec3 on = center + dir * maxDistance;
            // The depth taken in Start is put back, so the pull towards the centre moves the
            // object in x and y only.
            position = {on.x, on.y, zPos};
        }
    }
    transform()->SetPosition(position);
}

void Beans::EnableLimit() {
    if (container) center = container->position();
    position = transform()->position();
    isEnable = true;
}

void Beans::DisableLimit() {
    isEnable = false;
}

}  // namespace game
