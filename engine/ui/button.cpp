/*
 * Turns pointer events into a pressed look and a click. An accepted press sets `pressed_` and
 * shows the look; pointer up, pointer exit, disabling and SetInteractable(false) all undo it
 * through Release. The click does not depend on `pressed_`: it checks the button's state afresh.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::Describe(TypeInfo<Button>& t) {
    t.Base<Script>();
    t.Field("onClick", &Button::onClick);
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Method("Click", &Button::Click);
    t.Method("SetInteractable", &Button::SetInteractable);
}
ENGINE_REGISTER(Button)

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::OnDisable() {
    Release();
}

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    // Drops the look at once if a finger is still holding the button.
    if (!on) Release();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ShowPressed(true);
}

void Button::OnPointerUp(const PointerEventData&) {
    Release();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::OnPointerExit(const PointerEventData&) {
    Release();
}

void Button::ShowPressed(bool pressed) {
    if (Graphic* g = targetGraphic) g->SetTint(pressed ? kPressedTint : Color{});
}

void Button::Release() {
    // Makes repeated calls harmless: an exit followed by an up restores the look once.
    if (!pressed_) return;
    pressed_ = false;
    ShowPressed(false);
}

}  // namespace engine
