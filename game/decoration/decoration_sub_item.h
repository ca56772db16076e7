#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/ui/pointer_handlers.h"

namespace game {

class PanningTools;

// A topping on the dish: lands at a random spot, follows the finger, and tells the tool
// panel that it is the one to act on.
class DecorationSubItem : public engine::Script,
                          public engine::PointerDownHandler,
                          public engine::BeginDragHandler,
                          public engine::DragHandler,
                          public engine::PointerUpHandler {
    ENGINE_COMPONENT(DecorationSubItem)

public:
    engine::Ref<PanningTools> panningTools;
    // Where on the dish a new topping may land, in anchored positions.
    engine::Vec2 minPos;
    engine::Vec2 maxPos;

    void Start() override;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    bool didDrag() const { return didDrag_; }

private:
    bool Selected() const;

    engine::Vec2 offset;  // screen pixels from the finger to the topping
    bool didDrag_ = false;
};

}  // namespace game
