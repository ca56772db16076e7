#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/physics/trigger_handler.h"

namespace engine {
class Transform;
class Rigidbody2D;
}  // namespace engine

namespace physics_test {

// What a probe does to the world from inside its enter call.
enum class OnEnter {
    Nothing,
    DestroyOther,
    DestroyOtherNow,
    DeactivateOther,
    DisableOtherCollider,
    DestroySelf,
    DeactivateSelf,
    DestroyOwnBody
};

// Writes "Self enter Other" / "Self exit Other" for every call it gets.
class TriggerProbe : public engine::Script, public engine::TriggerHandler {
    ENGINE_COMPONENT(TriggerProbe)

public:
    OnEnter onEnter = OnEnter::Nothing;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    static std::vector<std::string>& Heard();
    // What was heard since the last call, in order, joined by ", ".
    static std::string Take();
    // The same, sorted, for checks where the two sides' order does not matter.
    static std::string TakeSorted();
};

// A root object at `pos` (world units) with a box collider and a probe.
engine::GameObject* Box(const std::string& name, engine::Vec2 pos, engine::Vec2 size, float rotation = 0,
                        engine::Vec2 scale = {1, 1}, engine::Transform* parent = nullptr);
engine::GameObject* Circle(const std::string& name, engine::Vec2 pos, float radius,
                           engine::Vec2 scale = {1, 1}, engine::Transform* parent = nullptr);
engine::Rigidbody2D* Kinematic(engine::GameObject* go);

// One frame at 60 frames a second.
void Frame();

}  // namespace physics_test
