/*
 * Drops a topping at a random spot, drags it with the finger and tells the tool panel which
 * topping is being handled. A press stores the finger's offset and selects the topping, a drag
 * opens the panel, and the release uses didDrag_ to tell a drag from a tap.
 */
#include "game/decoration/decoration_sub_item.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "game/decoration/panning_tools.h"

namespace game {

using engine::Camera;
using engine::Vec2;

void DecorationSubItem::Describe(engine::TypeInfo<DecorationSubItem>& t) {
    t.Base<engine::Script>();
    t.Field("panningTools", &DecorationSubItem::panningTools);
    t.Field("minPos", &DecorationSubItem::minPos);
    t.Field("maxPos", &DecorationSubItem::maxPos);
}
ENGINE_REGISTER(DecorationSubItem)

void DecorationSubItem::Start() {
    const float x = engine::Random::Range(minPos.x, maxPos.x);
    const float y = engine::Random::Range(minPos.y, maxPos.y);
    transform()->SetAnchoredPosition({x, y});
}

bool DecorationSubItem::Selected() const {
    return panningTools && panningTools->selectedItem.get() == transform();
}

void DecorationSubItem::OnPointerDown(const engine::PointerEventData& data) {
    const Vec2 at = Camera::WorldToScreenPoint(transform()->position());
    // Keeps the topping from jumping under the finger: pressed at x = 100 with its centre at 120,
    // it stays 20 pixels to the right throughout the drag.
    offset = {at.x - data.position.x, at.y - data.position.y};
    if (panningTools) panningTools->selectedItem = transform();
}

void DecorationSubItem::OnBeginDrag(const engine::PointerEventData&) {
    didDrag_ = true;
    if (panningTools) panningTools->Show();
}

void DecorationSubItem::OnDrag(const engine::PointerEventData& data) {
    // On the canvas plane, where the dish is; anywhere the finger goes.
    const float z = Camera::kZ + Camera::kCanvasDistance;
    transform()->SetPosition(Camera::ScreenToWorldPoint({data.position.x + offset.x, data.position.y + offset.y}, z));
}

void DecorationSubItem::OnPointerUp(const engine::PointerEventData&) {
    // The panel is used without a check below because Selected() is false when there is none.
    if (Selected()) {
        // A drag opened the panel, so its end closes it; a plain tap flips it.
        if (didDrag_) {
            panningTools->Hide();
        } else {
            panningTools->Toggle();
        }
    }
    didDrag_ = false;
}

}  // namespace game
