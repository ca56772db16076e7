/*
 * Looks up objects and their probes in the active scene by slash-separated path.
 */
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "scene_probe.h"

namespace scene_test {

inline const std::string kFixtures = PLATTERLY_TEST_DIR "/engine/scene/fixtures";

// By path from a root of the active scene, inactive objects included.
inline engine::GameObject* At(const std::string& path) {
    // "Canvas/Stove" picks the root "Canvas" and passes "Stove" to its transform. Without a slash
    // the whole path is the root's name. If a root lacks the child, later roots of the same name
    // are tried.
    auto slash = path.find('/');
    for (const auto& root : engine::World::activeScene()->roots()) {
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return root.get();
        if (auto* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

inline SceneProbe* ProbeAt(const std::string& path) {
    engine::GameObject* go = At(path);
    return go ? go->GetComponent<SceneProbe>() : nullptr;
}

}  // namespace scene_test
