/*
 * Pushes a group's alpha before its subtree is drawn and pops it afterwards, and answers whether
 * the groups above an object allow interaction.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"

namespace engine {

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& t) {
    t.Base<Script>();
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("interactable", &CanvasGroup::interactable);
}
ENGINE_REGISTER(CanvasGroup)

void CanvasGroup::Enter(DrawContext& ctx) {
    // Clamped to 0 to 1, so an overshooting fade pushes a valid alpha.
    ctx.PushAlpha(alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
    pushed_ = true;
}

void CanvasGroup::Exit(DrawContext& ctx) {
    // Only what Enter pushed: the group may have been enabled between the two.
    if (pushed_) ctx.PopAlpha();
    pushed_ = false;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    // Climbs to the root, so an inner group cannot re-enable what an outer one blocks.
    for (; go; go = go->Parent())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
