/*
 * A node of the scene tree that owns its components and child objects, with lookups by type, name
 * and tag. Destroying a node destroys its subtree, while the parent, scene and transform pointers
 * own nothing. The typed searches below a node run on Visit, which decides the order and whether
 * inactive branches are entered. Typed lookups pass over components already marked for
 * destruction.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace engine {

// Declarations are enough here, since this header uses both types only through pointers.
class Scene;
class Transform;

class GameObject : public Object {
public:
    // A new object at the root of the active scene, or under `parent`.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& t) { tag_ = t; }
    // "Canvas/Stove/Power Button"
    std::string Path() const;

    // The object's own switch; activeInHierarchy() also takes in its ancestors and whether the
    // scene is loaded.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    // The cast relies on T's descriptor creating a T. For an abstract type the call logs an error
    // and the null passes through.
    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeDescriptor& type);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        // Takes the first match in the order of adding. A marked component is skipped, so a
        // replacement added before the old one is gone is the one returned.
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    Component* GetComponent(const TypeDescriptor& type) const;

    // Depth first, this object included; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        // Returning false at the first hit ends the whole walk, not just this branch.
        Visit(includeInactive, [&](const GameObject* go) {
            if (!found) found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Last in hierarchy order. It collects every match first, so it costs a full walk of the
    // subtree.
    template <typename T>
    T* GetLastComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.back();
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(includeInactive, [&](const GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        // Activity is not checked, so a component on an inactive ancestor is returned too.
        for (const GameObject* go = this; go; go = go->Parent())
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    // The raw list, which still holds components marked for destruction.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // To every component whose type handles `method`; dropped when none does or the
    // object is inactive.
    void SendMessage(const std::string& method, const Value& arg = {}) const;

    // First active object of that name, or by path from a root ("Canvas/Stove").
    static GameObject* Find(const std::string& nameOrPath);
    // Sees active objects only; null when none has the tag.
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // The first component of type T in the loaded scenes.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachRoot([&](GameObject* root) {
            if (!found) found = root->GetComponentInChildren<T>(includeInactive);
            return found == nullptr;
        });
        return found;
    }

    GameObject* Parent() const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Walks this subtree in hierarchy order while `fn` returns true.
    template <typename Fn>
    bool Visit(bool includeInactive, Fn&& fn) const {
        // True here means "skip this branch and carry on": the siblings are still visited.
        // Returning false would end the walk for the caller as well.
        if (!includeInactive && !activeInHierarchy()) return true;
        // The object comes before its children, and a false from `fn` is passed up through every
        // level.
        if (!fn(this)) return false;
        for (const auto& c : children_)
            if (!c->Visit(includeInactive, fn)) return false;
        return true;
    }

    static const TypeDescriptor& StaticType();

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    // Private, so that other code goes through Create, which also gives the object an owner.
    explicit GameObject(std::string name);
    // Forwards to World, so the template above can walk the roots without this header including
    // World.
    static void ForEachRoot(const std::function<bool(GameObject*)>& fn);

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool tearingDown_ = false;
    // Points into components_, which owns it.
    Transform* transform_ = nullptr;
    // Null on a root.
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    // The transform is put in first, by the constructor.
    std::vector<std::unique_ptr<Component>> components_;
    // The order here is the order in which Visit walks the children.
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
