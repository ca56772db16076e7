#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// Raw pointer input in screen pixels from the bottom left, as the window or a play script
// delivers it. The mouse is finger 0; touch fingers carry their own ids. Consumed once a
// frame by the UI's event system.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    Vec2 position;
    long finger = 0;
};

class Pointer {
public:
    static void Push(const PointerEvent& event);
    // Everything pushed since the last call, in order.
    static std::vector<PointerEvent> Take();
    static void Clear();
};

}  // namespace engine
