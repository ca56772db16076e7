/*
 * Fits its object to the screen by setting anchors, size, scale and position, on waking, on
 * enabling and on each resize. The resize listener is held from Awake to OnDestroy, so a disabled
 * canvas is re-laid too.
 */
#include "engine/ui/canvas.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"

namespace engine {

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Base<Script>();
    t.Method("Relayout", &Canvas::Relayout);
}
ENGINE_REGISTER(Canvas)

void Canvas::Awake() {
    // Weak: the screen outlives every canvas, and a world reset may drop one without OnDestroy.
    listener_ = Screen::AddResizeListener([self = Ref<Canvas>(this)] {
        if (self) self->Relayout();
    });
    Relayout();
}

void Canvas::OnEnable() {
    Relayout();
}

void Canvas::OnDestroy() {
    if (listener_) Screen::RemoveResizeListener(listener_);
    // Zero stands for no listener, so a second call removes nothing.
    listener_ = 0;
}

void Canvas::Relayout() {
    Transform* t = transform();
    t->MakeRect();
    t->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t->SetPivot({0.5f, 0.5f});
    t->SetSizeDelta(Screen::canvasSize());
    t->SetLocalRotation({});
    const float s = 1.0f / Camera::kUiUnitsPerWorldUnit;
    const Vec3 worldScale{s, s, s};
    const Vec3 worldPos{0, 0, Camera::kZ + Camera::kCanvasDistance};
    if (Transform* p = t->parent()) {
        const Vec3 ps = p->lossyScale();
        // Cancels the parent's scale: under a parent scaled by 2 the local scale is s / 2, leaving
        // s in the world. A zero axis falls back to s to avoid dividing by zero.
        t->SetLocalScale({ps.x ? s / ps.x : s, ps.y ? s / ps.y : s, ps.z ? s / ps.z : s});
        t->SetPosition(worldPos);
    } else {
        t->SetLocalScale(worldScale);
        t->SetLocalPosition(worldPos);
    }
}

}  // namespace engine
