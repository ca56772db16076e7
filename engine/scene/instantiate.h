#pragma once

#include <type_traits>

#include "engine/core/assets.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// A copy of a live object and its subtree: names, tags, active flags, local pose and every
// registered field. References into the copied subtree point at the copies; others are
// kept. The copy wakes once every field is set, under `parent` or at the root of the
// active scene. Null (with the reason logged) when something cannot be copied.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// A template ("Prefabs/Frame") built the way a scene file places it.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
// The copy of `component` in a copy of its object.
Component* InstantiateComponent(Component* component, Transform* parent = nullptr);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* component, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(component, parent));
}

}  // namespace engine
