#include "engine/ui/off_stage.h"

#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"

ENGINE_ENUM_NAMES(engine::Stage::Edge, "Left", "Right", "Bottom", "Top")

namespace engine {

void OffStage::Describe(TypeInfo<OffStage>& t) {
    t.Base<Script>();
    t.Field("edge", &OffStage::edge);
    t.Field("margin", &OffStage::margin);
    t.Method("Place", &OffStage::Place);
}
ENGINE_REGISTER(OffStage)

void OffStage::Awake() {
    listener_ = Screen::AddResizeListener([self = Ref<OffStage>(this)] {
        // Only while it still waits where it was put: once on stage it is the scene's.
        if (self && self->placed_ && Near(self->transform()->localPosition(), self->placedAt_, 0.01f)) self->Place();
    });
    Place();
}

void OffStage::Start() {
    // Again once every rect of the scene has woken: a parent's size may have changed since.
    if (Near(transform()->localPosition(), placedAt_, 0.01f)) Place();
}

void OffStage::OnDestroy() {
    if (listener_) Screen::RemoveResizeListener(listener_);
    listener_ = 0;
}

void OffStage::Place() {
    placedAt_ = position();
    transform()->SetLocalPosition(placedAt_);
    placed_ = true;
}

Vec3 OffStage::position() const {
    return Stage::OffStagePosition(transform(), edge, margin);
}

}  // namespace engine
