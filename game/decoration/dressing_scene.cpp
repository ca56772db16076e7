#include "game/decoration/dressing_scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "game/decoration/decoration_sub_item.h"
#include "game/frame/done_items.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;

void DressingScene::Describe(engine::TypeInfo<DressingScene>& t) {
    t.Base<engine::Script>();
    t.Required("food", &DressingScene::food);
    t.Required("foodName", &DressingScene::foodName);
    t.Required("settingsButton", &DressingScene::settingsButton);
    t.Required("nextSceneName", &DressingScene::nextSceneName);
    t.Method("OnNextClick", &DressingScene::OnNextClick);
}
ENGINE_REGISTER(DressingScene)

void DressingScene::Start() {
    settingsButton->ShowNextButton(nextSceneName, false);
    GameObject* go = GameObject::Find("Sfx");
    sfx = go ? go->GetComponent<Sfx>() : nullptr;
    if (!sfx)
        Log::Error(Str("DressingScene on \"", gameObject()->Path(), "\": no scene object \"Sfx\" with an Sfx"));
}

void DressingScene::OnNextClick() {
    const std::string who = Str("DressingScene on \"", gameObject()->Path(), "\"");
    if (!food) {
        Log::Error(Str(who, ": the dish is gone; the table shows its own"));
        return;
    }
    // Without a container the way on still comes; the table then shows nothing of ours.
    GameObject* box = DoneItems::FindOrMake(who);
    if (!box) return;
    if (Transform* place = DoneItems::Child(box, foodName)) FitInto(food->transform(), place);
    food->SetName(foodName);
    // Eaten only at the table: a tap while decorating must not bite it.
    if (auto* tap = food->GetComponent<engine::Button>()) tap->SetInteractable(true);
    // The decorating is over: at the table a finger eats the dish, it does not move its toppings.
    for (DecorationSubItem* topping : food->GetComponentsInChildren<DecorationSubItem>(true))
        topping->SetEnabled(false);
    DoneItems::Hand(food.get(), who);
}

void DressingScene::FitInto(Transform* dish, const Transform* place) {
    if (dish == place || !dish->isRect() || !place->isRect()) return;
    const engine::Vec2 from = dish->sizeDelta();
    const engine::Vec2 to = place->sizeDelta();
    if (from.x <= 0 || from.y <= 0) return;
    const float fit = std::min(to.x / from.x, to.y / from.y);
    dish->SetSizeDelta(to);
    for (int i = 0; i < dish->childCount(); ++i) {
        Transform* part = dish->GetChild(i);
        // A stretched part (the bite layer) follows the rect by itself.
        if (part->isRect() && part->anchorMin() != part->anchorMax()) continue;
        const engine::Vec3 s = part->localScale();
        part->SetLocalScale({s.x * fit, s.y * fit, s.z});
        if (part->isRect()) {
            part->SetAnchoredPosition(part->anchoredPosition() * fit);
        } else {
            part->SetLocalPosition(part->localPosition() * fit);
        }
    }
}

}  // namespace game
