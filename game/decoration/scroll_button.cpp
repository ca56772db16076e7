/*
 * Answers a tap with a short shrink-and-return animation and raises the button's click in the same
 * call, without waiting for the animation. Pointer taps and calls by name both run through
 * ItemClick, so its check for a disabled button covers the two.
 */
#include "game/decoration/scroll_button.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_sequence.h"

namespace game {

using engine::Tween;

void ScrollButton::Describe(engine::TypeInfo<ScrollButton>& t) {
    t.Base<engine::Button>();
    t.Method("ItemClick", &ScrollButton::ItemClick);
}
ENGINE_REGISTER(ScrollButton)

void ScrollButton::OnPointerClick(const engine::PointerEventData&) {
    ItemClick();
}

void ScrollButton::ItemClick() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    engine::GameObject* go = gameObject();
    // A quick second tap starts the squash again from where the first one stands.
    Tween::Cancel(go);
    // Takes 0.25 s in all: 0.1 down to 0.85, 0.05 held, 0.1 back.
    auto s = Tween::Sequence(this);
    s.Append(Tween::Scale(go, {kSquash, kSquash, kSquash}, kSquashTime))
        .AppendInterval(kHold)
        .Append(Tween::Scale(go, {1, 1, 1}, kBackTime).SetEase(engine::Ease::OutBack));
    Click();
}

}  // namespace game
