#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {

class GameObject;

// The engine's own test piece: a timeline of a delayed call, a repeating call cancelled by
// name, a timed routine and a deferred scene load that keeps this object, for a play to watch.
class TimelineProbe : public Script {
    ENGINE_COMPONENT(TimelineProbe)

public:
    Ref<GameObject> bell;   // shown by the delayed call at 0.5 s
    Ref<GameObject> lamp;   // shown by the routine at 1 s
    std::string nextScene;  // loaded at 1.5 s
    int ticks = 0;          // the repeating call, every 0.25 s until the routine cancels it at 1 s

    void Awake() override;
    void Ring();
    void Tick();

private:
    Routine Run();
};

}  // namespace engine
