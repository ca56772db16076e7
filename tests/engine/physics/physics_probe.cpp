/*
 * Shared tools for the physics tests: a script that logs the trigger calls it receives, and
 * builders for objects that carry it. Probes append to one static list, which Take and TakeSorted
 * empty as they read, so a result covers what came since the last read. Box and Circle go through
 * Place and then add their collider; a test adds a body with Kinematic where overlaps should
 * count, and calls Frame to make them happen.
 */
#include "physics_probe.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/type_info.h"

using namespace engine;

namespace physics_test {

void TriggerProbe::Describe(TypeInfo<TriggerProbe>& t) {
    t.Base<Script>();
}
ENGINE_REGISTER(TriggerProbe)

std::vector<std::string>& TriggerProbe::Heard() {
    // Belongs to no world object, so entries stay until they are taken or cleared.
    static std::vector<std::string> heard;
    return heard;
}

namespace {
// The separator goes in front of a part once there is text before it, so an empty list gives ""
// and a single entry has no comma.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}
}  // namespace

std::string TriggerProbe::Take() {
    std::string out = Join(Heard());
    Heard().clear();
    return out;
}

std::string TriggerProbe::TakeSorted() {
    // Sorts the stored list in place, which is harmless because Take empties it next.
    std::sort(Heard().begin(), Heard().end());
    return Take();
}

void TriggerProbe::OnTriggerEnter2D(Collider2D* other) {
    // Logged before the action below, so an exit caused by that action is listed after its enter.
    // The names are also read while both objects still exist.
    Heard().push_back(name() + " enter " + other->name());
    GameObject* them = other->gameObject();
    switch (onEnter) {
        case OnEnter::Nothing:
            break;
        case OnEnter::DestroyOther:
            World::Destroy(them);
            break;
        case OnEnter::DestroyOtherNow:
            // Neither them nor other may be used after this call.
            World::DestroyImmediate(them);
            break;
        case OnEnter::DeactivateOther:
            them->SetActive(false);
            break;
        case OnEnter::DisableOtherCollider:
            other->SetEnabled(false);
            break;
        case OnEnter::DestroySelf:
            World::Destroy(gameObject());
            break;
        case OnEnter::DeactivateSelf:
            gameObject()->SetActive(false);
            break;
        case OnEnter::DestroyOwnBody:
            World::Destroy(gameObject()->GetComponent<Rigidbody2D>());
            break;
    }
}

void TriggerProbe::OnTriggerExit2D(Collider2D* other) {
    Heard().push_back(name() + " exit " + other->name());
}

namespace {
// Position, rotation and scale are local to the parent, and are world values only without one: a
// box at {0.5, 0} under a tray at x = 10 sits at 10.5.
GameObject* Place(const std::string& name, Vec2 pos, float rotation, Vec2 scale, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(Vec3(pos));
    go->transform()->SetLocalEulerAngles({0, 0, rotation});
    go->transform()->SetLocalScale({scale.x, scale.y, 1});
    go->AddComponent<TriggerProbe>();
    return go;
}
}  // namespace

GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, float rotation, Vec2 scale, Transform* parent) {
    GameObject* go = Place(name, pos, rotation, scale, parent);
    go->AddComponent<BoxCollider2D>()->size = size;
    return go;
}

GameObject* Circle(const std::string& name, Vec2 pos, float radius, Vec2 scale, Transform* parent) {
    GameObject* go = Place(name, pos, 0, scale, parent);
    go->AddComponent<CircleCollider2D>()->radius = radius;
    return go;
}

// The body stays put under gravity, yet makes the object's overlaps count. It is returned so a
// test can change or destroy it.
Rigidbody2D* Kinematic(GameObject* go) {
    auto* body = go->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    return body;
}

void Frame() {
    // 1.0 keeps the division in floating point; 1 / 60 would be a step of 0.
    World::Step(1.0 / 60);
}

}  // namespace physics_test
