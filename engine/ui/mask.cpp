/*
 * Pushes the rect's corners as a clip on entering and pops it on leaving; the flag lets Exit pop
 * only what Enter pushed.
 */
#include "engine/ui/mask.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace engine {

void Mask::Describe(TypeInfo<Mask>& t) {
    t.Base<Script>();
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}
ENGINE_REGISTER(Mask)

void Mask::Enter(DrawContext& ctx) {
    ctx.PushClip(transform()->GetWorldCorners());
    pushed_ = true;
}

void Mask::Exit(DrawContext& ctx) {
    if (pushed_) ctx.PopClip();
    pushed_ = false;
}

}  // namespace engine
