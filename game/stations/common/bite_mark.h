#pragma once

#include <string>

#include "engine/core/assets.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A bite mark where the finger touches the food: made from its template, given to the plate
// and placed at the touch, seen on the plane of `plane`. Shared by the eating stations and the
// table's eating.
class BiteMark {
public:
    static constexpr int kOnTop = -1;

    // `sibling` is its place among the plate's children; kOnTop draws it over all of them.
    // Null, with an error naming `owner` ("path: Type") and the field, when there is no plate
    // or template.
    static engine::GameObject* Leave(const engine::Transform* plane, engine::Transform* plate,
                                     const engine::Template& prefab, const std::string& owner,
                                     int sibling = kOnTop);
};

}  // namespace game
