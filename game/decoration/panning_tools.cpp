/*
 * Turns, scales or deletes the one topping held in selectedItem, which toppings and their
 * categories set from outside. Each button plays its sound, then acts; with nothing selected,
 * turning and zooming do nothing. The panel is its own game object, so showing and hiding switch
 * that object on and off.
 */
#include "game/decoration/panning_tools.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "game/frame/sfx.h"

namespace game {

void PanningTools::Describe(engine::TypeInfo<PanningTools>& t) {
    t.Base<engine::Script>();
    t.Field("selectedItem", &PanningTools::selectedItem);
    t.Method("DeleteClicked", &PanningTools::DeleteClicked);
    t.Method("RotateLeftClicked", &PanningTools::RotateLeftClicked);
    t.Method("RotateRightClicked", &PanningTools::RotateRightClicked);
    t.Method("ZoomInClicked", &PanningTools::ZoomInClicked);
    t.Method("ZoomOutClicked", &PanningTools::ZoomOutClicked);
    t.Method("Show", &PanningTools::Show);
    t.Method("Hide", &PanningTools::Hide);
}
ENGINE_REGISTER(PanningTools)

void PanningTools::Start() {
    engine::GameObject* go = engine::GameObject::Find("Sfx");
    sfx = go ? go->GetComponent<Sfx>() : nullptr;
}

void PanningTools::PlayButtonSound() {
    // The panel may be tapped before its first frame, when Start has not looked yet.
    if (!sfx) Start();
    if (sfx) sfx->PlayButtonSound();
}

void PanningTools::Show() {
    gameObject()->SetActive(true);
}
void PanningTools::Hide() {
    gameObject()->SetActive(false);
}
void PanningTools::Toggle() {
    gameObject()->SetActive(!isShown());
}
bool PanningTools::isShown() const {
    return gameObject()->activeSelf();
}

void PanningTools::Forget(engine::Transform* topping) {
    // Only the selected topping closes the panel; removing another leaves the child's current
    // choice alone.
    if (!topping || selectedItem.get() != topping) return;
    selectedItem = nullptr;
    Hide();
}

void PanningTools::DeleteClicked() {
    PlayButtonSound();
    // The category that placed it is not told; it notices later that its reference is dead.
    if (engine::Transform* t = selectedItem.get()) engine::Destroy(t->gameObject());
    selectedItem = nullptr;
    Hide();
}

void PanningTools::RotateLeftClicked() {
    PlayButtonSound();
    Rotate(kRotateStep);
}
void PanningTools::RotateRightClicked() {
    PlayButtonSound();
    Rotate(-kRotateStep);
}
void PanningTools::ZoomInClicked() {
    PlayButtonSound();
    Zoom(kScaleStep);
}
void PanningTools::ZoomOutClicked() {
    PlayButtonSound();
    Zoom(-kScaleStep);
}

void PanningTools::Rotate(float degrees) {
    engine::Transform* t = selectedItem.get();
    if (!t) return;
    engine::Vec3 e = t->localEulerAngles();
    // Left adds 5 degrees and right takes 5 away, with no limit on the turn.
    e.z += degrees;
    t->SetLocalEulerAngles(e);
}

void PanningTools::Zoom(float step) {
    engine::Transform* t = selectedItem.get();
    if (!t) return;
    engine::Vec3 s = t->localScale();
    // Only x is held to the limits; a topping keeps its own proportions. The steps do not add
    // up exactly, so the limit counts as reached within a hair of it.
    constexpr float kHair = 1e-3f;
    // From 1.0 four steps up reach about 1.2; a fifth is refused because 1.2 is not below 1.199.
    // Each direction tests only its own limit, so a topping at one end can still go back.
    const bool room = step > 0 ? s.x < kMaxScale - kHair : s.x > kMinScale + kHair;
    if (!room) return;
    t->SetLocalScale({s.x + step, s.y + step, s.z});
}

}  // namespace game
