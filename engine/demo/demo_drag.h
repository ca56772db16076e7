#pragma once

#include "engine/core/script.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

// The engine demo's draggable picture: follows the finger while held, stays where it is let go.
class DemoDrag : public Script, public PointerDownHandler, public DragHandler, public PointerUpHandler {
    ENGINE_COMPONENT(DemoDrag)

public:
    bool held = false;

    void OnPointerDown(const PointerEventData& d) override;
    void OnDrag(const PointerEventData& d) override;
    void OnPointerUp(const PointerEventData& d) override;
};

}  // namespace engine
