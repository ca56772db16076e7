/*
 * Registers the saved fields and supplies the hit test, final colour and mask check that drawing
 * subclasses share.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_hit.h"

namespace engine {

void Graphic::Describe(TypeInfo<Graphic>& t) {
    t.Base<Script>();
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}
ENGINE_REGISTER(Graphic)

bool Graphic::Raycast(Vec2 screen) const {
    return RectHit::Contains(transform(), screen);
}

Color Graphic::DrawColor(const DrawContext& ctx) const {
    // Group alpha fades only the alpha channel: 0.8 × tint 0.5 × group 0.5 gives 0.2.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * ctx.alpha()};
}

bool Graphic::HiddenByMask() const {
    const Mask* mask = gameObject()->GetComponent<Mask>();
    // A disabled mask hides nothing, whatever its flag says.
    return mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic;
}

}  // namespace engine
