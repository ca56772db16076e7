#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}

namespace game {

// The controller of the eating lab: every finished dish stands at once, and one button
// starts the feast the way the table does once all eight are done.
class EatingLab : public engine::Script {
    ENGINE_COMPONENT(EatingLab)

public:
    engine::Ref<engine::GameObject> eatNow;
    engine::Ref<engine::GameObject> feastButton;

    void FeastClicked();
};

}  // namespace game
