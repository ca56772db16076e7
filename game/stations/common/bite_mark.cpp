/*
 * Projects the pointer onto the food's plane, then creates the mark, parents it to the plate and
 * moves it to that point. Both field checks come before anything is created, so a call that fails
 * on them leaves no object behind.
 */
#include "game/stations/common/bite_mark.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/event_system.h"

namespace game {

using engine::Log;
using engine::Str;

engine::GameObject* BiteMark::Leave(const engine::Transform* plane, engine::Transform* plate,
                                    const engine::Template& prefab, const std::string& owner, int sibling) {
    if (!plate) {
        Log::Error(Str(owner, ".plate is not set; no bite mark"));
        return nullptr;
    }
    if (prefab.empty()) {
        Log::Error(Str(owner, ".bitePrefab is not set; no bite mark"));
        return nullptr;
    }
    if (!plane) plane = plate;
    // Starting from the plane's own position gives the mark a place to go when the projection
    // fails, which only warns.
    engine::Vec3 point = plane->position();
    if (!engine::Camera::ScreenPointToWorldPointInRectangle(plane, engine::EventSystem::pointerPosition(), point))
        Log::Warning(Str(owner, ": the food is seen edge-on; the bite goes to its centre"));
    engine::GameObject* mark = engine::Instantiate(prefab);
    if (!mark) {
        Log::Error(Str(owner, ": bite mark template \"", prefab.path(), "\" could not be made"));
        return nullptr;
    }
    mark->transform()->SetParent(plate, false);
    if (sibling == kOnTop) {
        mark->transform()->SetAsLastSibling();
    } else {
        mark->transform()->SetSiblingIndex(sibling);
    }
    // Set last and in world space: parenting with false keeps the mark's local values, so its
    // world place changes with the new parent.
    mark->transform()->SetPosition(point);
    return mark;
}

}  // namespace game
