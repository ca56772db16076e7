/*
 * Counts overlapping colliders and colors the object's Graphic to match.
 */
#include "engine/demo/demo_target.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/graphic.h"

namespace engine {

void DemoTarget::Describe(TypeInfo<DemoTarget>& t) {
    t.Base<Script>();
    t.Field("restColor", &DemoTarget::restColor);
    t.Field("litColor", &DemoTarget::litColor);
    t.Field("overlaps", &DemoTarget::overlaps);
}
ENGINE_REGISTER(DemoTarget)

void DemoTarget::Start() {
    Show();
}

void DemoTarget::OnTriggerEnter2D(Collider2D*) {
    // A count, not a flag: with two inside, one leaving takes it from 2 to 1 and the light stays
    // on.
    ++overlaps;
    Show();
}

void DemoTarget::OnTriggerExit2D(Collider2D*) {
    // Below 0, the next enter would only reach 0 and stay unlit.
    if (overlaps > 0) --overlaps;
    Show();
}

void DemoTarget::Show() {
    if (auto* graphic = gameObject()->GetComponent<Graphic>())
        graphic->color = overlaps > 0 ? litColor : restColor;
}

}  // namespace engine
