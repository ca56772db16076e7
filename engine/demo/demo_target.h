#pragma once

#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/physics/trigger_handler.h"

namespace engine {

// The engine demo's drop target: its image lights up while something overlaps it.
class DemoTarget : public Script, public TriggerHandler {
    ENGINE_COMPONENT(DemoTarget)

public:
    Color restColor;
    Color litColor{1.0f, 0.79f, 0.24f, 1.0f};
    int overlaps = 0;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void Show();
};

}  // namespace engine
