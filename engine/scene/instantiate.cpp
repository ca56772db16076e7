/*
 * Copies live objects, or builds a template, inside a staging scene and hands the result to the
 * world in one step. Copying takes two passes: CopyTree creates the objects and components and
 * records each original with its copy, then the fields are assigned and Remap redirects references
 * within the subtree. If building fails, the staging scene is discarded and the caller gets null,
 * so the target scene never sees a partial copy.
 */
#include "engine/scene/instantiate.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {

namespace {

using CopyMap = std::map<const Object*, Object*>;

// For a rect the order matters: setting the local position puts x and y at 0 to carry z over, and
// that disturbs the anchored position, so the anchored position is set last.
void CopyPose(const Transform* from, Transform* to) {
    if (from->isRect()) {
        to->MakeRect();
        to->SetAnchors(from->anchorMin(), from->anchorMax());
        to->SetPivot(from->pivot());
        to->SetSizeDelta(from->sizeDelta());
        to->SetLocalPosition({0, 0, from->localPosition().z});
        to->SetAnchoredPosition(from->anchoredPosition());
    } else {
        to->SetLocalPosition(from->localPosition());
    }
    to->SetLocalEulerAngles(from->localEulerAngles());
    to->SetLocalScale(from->localScale());
}

// Objects and components first; fields once every copy exists, so that refs can be remapped.
bool CopyTree(const GameObject* from, Transform* parent, CopyMap& map,
              std::vector<std::pair<const Component*, Component*>>& pairs) {
    bool ok = true;
    GameObject* to = GameObject::Create(from->name(), parent);
    to->SetTag(from->tag());
    to->SetActive(from->activeSelf());
    map[from] = to;
    // The transform goes into the map as well, because a field may refer to an object's transform
    // instead of the object.
    map[from->transform()] = to->transform();
    CopyPose(from->transform(), to->transform());
    for (const auto& c : from->components()) {
        // The new object already has its own transform, and CopyPose has filled it. Components on
        // their way out are not copied.
        if (c.get() == from->transform() || c->IsDestroying()) continue;
        const TypeDescriptor& type = c->Type();
        if (!type.create) {
            Log::Error(Str("Instantiate \"", from->Path(), "\": ", type.name,
                           " cannot be copied (it has no way to be created)"));
            // The walk goes on after a failure, so one call logs each component that cannot be
            // copied.
            ok = false;
            continue;
        }
        Component* copy = to->AddComponent(type.create());
        copy->SetEnabled(c->enabled());
        map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    // The recursive call stands before `&& ok` on purpose: the other way round, an earlier failure
    // would skip the remaining children and their errors.
    for (const auto& child : from->children())
        if (!child->IsDestroying()) ok = CopyTree(child.get(), to->transform(), map, pairs) && ok;
    return ok;
}

// An object that is not in the map lies outside the copied subtree and is returned as it is, so
// the copy shares it with the original.
Object* Remapped(Object* o, const CopyMap& map) {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
}

// Works in place on the copy's value. Events can hold objects in two spots, the call's target and
// its argument, and lists are followed to any depth.
void Remap(const FieldType& t, void* p, const CopyMap& map) {
    switch (t.kind) {
        case FieldKind::Ref: {
            RefBase* r = t.asRef(p);
            if (Object* o = r->Raw()) r->Set(Remapped(o, map));
            return;
        }
        case FieldKind::Event:
            for (PersistentCall& call : t.asEvent(p)->persistentCalls()) {
                if (Object* o = call.target.Raw()) call.target.Set(Remapped(o, map));
                if (call.arg.kind() == Value::Kind::Object && call.arg.AsObject())
                    call.arg.SetObject(Remapped(call.arg.AsObject(), map));
            }
            return;
        case FieldKind::List:
            for (size_t i = 0, n = t.list.size(p); i < n; ++i) Remap(*t.element, t.list.at(p, i), map);
            return;
        default:
            return;
    }
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original || original->IsDestroying()) {
        Log::Error("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    auto staging = World::NewStagingScene("", -1);
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = nullptr;
    bool ok;
    {
        // `into` is confined to this block, so it is gone before the staging scene is discarded or
        // adopted below.
        World::BuildInto into(staging.get());
        ok = CopyTree(original, nullptr, map, pairs);
        root = static_cast<GameObject*>(map[original]);
    }
    if (!ok) {
        World::DiscardStaging(std::move(staging));
        return nullptr;
    }
    for (auto& pair : pairs) {
        // Named copies: the web build's compiler cannot capture structured bindings.
        auto* from = pair.first;
        auto* to = pair.second;
        from->Type().ForEachField([&](const FieldInfo& f) {
            void* dst = f.address(to);
            // Assign first, remap second: the assignment brings over the original's references,
            // which Remap then rewrites. The cast is needed because address() takes a non-const
            // component; the original is only read from.
            f.type->assign(dst, f.address(const_cast<Component*>(from)));
            Remap(*f.type, dst, map);
        });
    }
    return World::Adopt(staging, root, parent);
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (t.empty()) {
        Log::Error("Instantiate: the template is empty");
        return nullptr;
    }
    auto staging = World::NewStagingScene(t.path(), -1);
    GameObject* root;
    {
        World::BuildInto into(staging.get());
        root = SceneLoader::BuildTemplate(t.path());
    }
    // A null root means the loader has already logged why, so nothing is logged here.
    if (!root) {
        World::DiscardStaging(std::move(staging));
        return nullptr;
    }
    return World::Adopt(staging, root, parent);
}

Component* InstantiateComponent(Component* component, Transform* parent) {
    if (!component || component->IsDestroying()) {
        Log::Error("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    GameObject* from = component->gameObject();
    GameObject* copy = Instantiate(from, parent);
    if (!copy) return nullptr;
    // Copies are made in order, so the component sits at the same place on the copy.
    size_t index = 0;
    for (const auto& c : from->components()) {
        if (c.get() == component) break;
        // Components being destroyed were not copied, so they do not count: with live, destroying,
        // wanted in that order, the wanted one has index 1 on the copy.
        if (!c->IsDestroying()) ++index;
    }
    return index < copy->components().size() ? copy->components()[index].get() : nullptr;
}

}  // namespace engine
