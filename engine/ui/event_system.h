#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/platform/pointer.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class GameObject;

// Routes the pointer to the UI once a frame, before physics and updates, whatever the time
// scale. It follows one pointer: the mouse or the first finger down; other fingers are
// ignored until that one lifts.
//
// A press goes to the topmost raycast target under the pointer and bubbles up from there to
// the nearest object with an enabled handler of each kind; those objects keep the rest of
// the gesture: the drag (once the pointer has moved kDragThreshold pixels), the release
// wherever the pointer is, a click only if the release is over the same click handler, and
// an exit when the pointer leaves the object.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10;  // screen pixels

    // The objects whose graphics are under the point, topmost first: later siblings and
    // children above their parents; clipped by masks; none under a group that blocks.
    static std::vector<GameObject*> RaycastAll(Vec2 screen);
    static GameObject* RaycastTop(Vec2 screen);

    // What the input phase runs with the frame's pointer events.
    static void Process(const std::vector<PointerEvent>& events);
    // Ends the press in progress as a release where the pointer stands, without a click; the
    // pointer's later moves and lift are ignored until it presses again. A pause runs it.
    static void EndPress();
    // Forgets the pointer (a world reset).
    static void Reset();

    static bool pointerDown();
    // Where the followed pointer was last seen, pressed or not.
    static Vec2 pointerPosition();
    // The gesture in progress, or the last one.
    static const PointerEventData& current();
};

}  // namespace engine
