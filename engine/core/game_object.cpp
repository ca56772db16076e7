/*
 * Builds, changes and searches the tree of game objects. An object is owned by its parent or, for
 * a root, by its scene, so the raw pointers returned here own nothing. Creation, activation and
 * new components are reported to World once the object's own fields are up to date. Searches go
 * root by root through World::ForEachRoot, and their callbacks return true to go on and false to
 * stop.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

// The transform is put in directly, without World::OnComponentAdded, so transform_ is set before
// any other code sees the object.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, so nothing below reads a parent that is half gone.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> owned(new GameObject(name));
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        Scene* scene = World::creationScene();
        go->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    // Must come after the object is linked in: activity is worked out from the parent and scene
    // set above.
    World::Sync(go);
    return go;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// One inactive ancestor is enough to make the result false. If "Canvas" is off, "Canvas/Stove" is
// inactive even though its own activeSelf_ is true. The loop ends at the root, the one object
// whose scene_ is set.
bool GameObject::activeInHierarchy() const {
    const GameObject* go = this;
    for (; go->parent_; go = go->parent_)
        if (!go->activeSelf_) return false;
    return go->activeSelf_ && go->scene_ && go->scene_->isLoaded();
}

void GameObject::SetActive(bool on) {
    // Setting the same state again does no work and does not reach World.
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    World::Sync(this);
}

Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->parent_) go = go->parent_;
    return go->scene_;
}

GameObject* GameObject::Parent() const { return parent_; }

Component* GameObject::AddComponent(const TypeDescriptor& type) {
    if (!type.create) {
        Log::Error(Str("\"", name_, "\": ", type.name, " cannot be added: it is an abstract type"));
        return nullptr;
    }
    return AddComponent(type.create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer is set before World hears of the component, so gameObject_ is already valid
    // there.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    World::OnComponentAdded(c);
    return c;
}

// A component marked for destruction stays in the list for a while but is no longer found.
Component* GameObject::GetComponent(const TypeDescriptor& type) const {
    for (const auto& c : components_)
        if (!c->IsDestroying() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(const std::string& method, const Value& arg) const {
    if (!activeInHierarchy()) return;
    // Weak, so that a handler may destroy the components after it.
    std::vector<RefBase> receivers(components_.size());
    for (size_t i = 0; i < components_.size(); ++i) receivers[i].Set(components_[i].get());
    for (const RefBase& r : receivers) {
        auto* c = static_cast<Component*>(r.Raw());
        // Raw() is null for a component already destroyed; one that is only marked is still alive
        // but gets no more messages.
        if (!c || c->IsDestroying()) continue;
        if (const MethodInfo* m = c->Type().FindMethod(method)) CallMethod(c, c->Type(), *m, arg);
    }
}

void GameObject::ForEachRoot(const std::function<bool(GameObject*)>& fn) { World::ForEachRoot(fn); }

GameObject* GameObject::Find(const std::string& nameOrPath) {
    GameObject* found = nullptr;
    // Only the first slash splits: "Canvas/Stove/Knob" gives the root name "Canvas" and
    // "Stove/Knob" for the transform to resolve.
    auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        std::string first = nameOrPath.substr(0, slash);
        std::string rest = nameOrPath.substr(slash + 1);
        World::ForEachRoot([&](GameObject* root) {
            if (root->name() != first || !root->activeInHierarchy()) return true;
            Transform* t = root->transform()->Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            // Goes on while nothing is found, so a second root of the same name is tried when the
            // path fails under the first.
            return found == nullptr;
        });
        return found;
    }
    World::ForEachRoot([&](GameObject* root) {
        root->Visit(false, [&](const GameObject* go) {
            // Visit is const and hands out const pointers; the objects were created non-const, so
            // the cast is valid.
            if (go->name() == nameOrPath) found = const_cast<GameObject*>(go);
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::ForEachRoot([&](GameObject* root) {
        root->Visit(false, [&](const GameObject* go) {
            if (go->tag() == tag) out.push_back(const_cast<GameObject*>(go));
            return true;
        });
        return true;
    });
    return out;
}

}  // namespace engine
