#pragma once

#include "engine/core/event.h"
#include "engine/core/script.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

// Pointer events of an area bound in the scene to operations by name: a drawing area that
// calls its scene's operations on press, on each drag step and on release.
class EventTrigger : public Script,
                     public PointerDownHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerExitHandler {
    ENGINE_COMPONENT(EventTrigger)

public:
    Event<> onPointerDown;
    Event<> onBeginDrag;
    Event<> onDrag;
    Event<> onEndDrag;
    Event<> onPointerUp;
    Event<> onPointerClick;
    Event<> onPointerExit;

    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(const PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { onPointerExit.Invoke(); }
};

}  // namespace engine
