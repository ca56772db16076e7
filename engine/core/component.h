#pragma once

#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/type.h"
#include "engine/core/value.h"

namespace engine {

class GameObject;
class Transform;

// Declares the reflection hooks of a component type; pair it with ENGINE_REGISTER(T) in the .cpp.
#define ENGINE_COMPONENT(T)                                                                   \
public:                                                                                       \
    static const ::engine::TypeDescriptor& StaticType();                                      \
    const ::engine::TypeDescriptor& Type() const override { return T::StaticType(); }       \
    static void Describe(::engine::TypeInfo<T>& t);

template <typename T>
class TypeInfo;

// A piece of behaviour or data on a game object. Lifecycle hooks run in this order:
// Awake once when the object is first active; OnEnable on every activation; Start once
// before the first Update; OnDisable on deactivation; OnDestroy when destroyed.
class Component : public Object {
public:
    ~Component() override;

    virtual const TypeDescriptor& Type() const = 0;
    static const TypeDescriptor& StaticType();
    static void Describe(TypeInfo<Component>& t);

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy: the state Update runs in.
    bool isActiveAndEnabled() const { return live_; }

    // Sends to every component of this component's object.
    void SendMessage(const std::string& method, const Value& arg = {}) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    // In a copy of the scene built aside before it is shown (nothing in it wakes), places what
    // Start will place at run time, so the pictures of what comes from templates are made ahead
    // at the size they are drawn at. Touches nothing outside its own scene.
    virtual void Stage() {}

    // Hook for the engine's own components (bodies, graphics) to follow their object.
    virtual void OnTransformParentChanged() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
};

// The component as a T, or null: dynamic_cast, remembering for each type of component
// whether it can be a T at all, since a failed cast walks its bases comparing their names
// and a search through the world fails on almost every component it meets.
template <typename T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    static std::unordered_map<const std::type_info*, bool> can;
    const auto [it, fresh] = can.try_emplace(&typeid(*c), false);
    if (fresh) it->second = dynamic_cast<T*>(c) != nullptr;
    return it->second ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
