/*
 * Keeps finished dishes in one root object that survives scene loads and is found by its name, not
 * through a stored pointer. Hand finds or makes that container, removes the dish it replaces, then
 * files the new one inactive in the same slot.
 */
#include "game/frame/done_items.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;

GameObject* DoneItems::Find() {
    GameObject* found = nullptr;
    // The visitor returns true while nothing has matched, so the walk ends at the first root of
    // that name.
    engine::World::ForEachRoot([&](GameObject* root) {
        if (root->name() == kName) found = root;
        return found == nullptr;
    });
    return found;
}

GameObject* DoneItems::FindOrMake(const std::string& who) {
    GameObject* found = Find();
    if (found) return found;
    found = engine::Instantiate(engine::Resources::Prefab(kPrefab));
    if (!found) {
        Log::Error(Str(who, ": template \"", kPrefab, "\" could not be made; no finished dish stands on the table"));
        return nullptr;
    }
    // Find goes by this name; without it the next call could make a second container.
    found->SetName(kName);
    return found;
}

Transform* DoneItems::Child(const GameObject* container, const std::string& name) {
    if (!container) return nullptr;
    Transform* t = container->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    return nullptr;
}

bool DoneItems::Hand(GameObject* dish, const std::string& who) {
    if (!dish) {
        Log::Error(Str(who, ": no finished dish to hand to \"", kName, "\""));
        return false;
    }
    GameObject* container = FindOrMake(who);
    if (!container) return false;
    Transform* box = container->transform();
    Transform* stock = Child(container, dish->name());
    int place = box->childCount();
    // A dish already in the container is its own match and must not be destroyed. Otherwise the
    // newcomer takes the old slot: index 2 stays index 2, while a new name goes to the end.
    if (stock && stock != dish->transform()) {
        place = stock->GetSiblingIndex();
        // Out of the container at once: its destroy waits for the end of the frame.
        stock->gameObject()->SetActive(false);
        stock->SetParent(nullptr, false);
        engine::Destroy(stock->gameObject());
    }
    dish->SetActive(false);
    dish->transform()->SetParent(box, false);
    dish->transform()->SetSiblingIndex(place);
    // Find searches only the roots, so the container has to be one.
    box->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(container);
    return true;
}

}  // namespace game
