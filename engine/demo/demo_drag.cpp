/*
 * Moves its object to the pointer on each drag event, and keeps held true between pointer down and
 * up.
 */
#include "engine/demo/demo_drag.h"

#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"

namespace engine {

void DemoDrag::Describe(TypeInfo<DemoDrag>& t) {
    t.Base<Script>();
    t.Field("held", &DemoDrag::held);
}
ENGINE_REGISTER(DemoDrag)

void DemoDrag::OnPointerDown(const PointerEventData&) {
    held = true;
    transform()->SetAsLastSibling();
}

void DemoDrag::OnDrag(const PointerEventData& d) {
    Transform* t = transform();
    // A screen point alone has no depth, so the object's own z goes in with it.
    t->SetPosition(Camera::ScreenToWorldPoint(d.position, t->position().z));
}

void DemoDrag::OnPointerUp(const PointerEventData&) {
    held = false;
}

}  // namespace engine
