/*
 * Runs a two-step pan station: the oil is poured, then the chicken goes in to fry. AddToPan routes
 * each drop by the held object's name, and the callback of the oil pour is what offers the
 * chicken.
 */
#include "game/stations/rice_chicken/chicken_frying_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "game/frame/item.h"

namespace game {

void ChickenFryingScene::Describe(engine::TypeInfo<ChickenFryingScene>& t) {
    t.Base<PanFryingStation>();
    RequirePan(t);
    t.Required("oilBottle", &ChickenFryingScene::oilBottle);
    t.Required("oilSwirlInPan", &ChickenFryingScene::oilSwirlInPan);
    t.Required("chickenOnShelf", &ChickenFryingScene::chickenOnShelf);
}
ENGINE_REGISTER(ChickenFryingScene)

ChickenFryingScene::ChickenFryingScene() {
    // The loading after this station may show an advertisement.
    handOffValues.showAdOnLoad = true;
}

void ChickenFryingScene::PowerButtonClicked() {
    PowerOn(oilBottle.get(), pan->transform());
}

void ChickenFryingScene::AddToPan(Item* held) {
    const std::string& name = held->gameObject()->name();
    if (name == "Oil") {
        // Only a swirl is passed. Unlike the juice in the cooking scene, the oil names no layer
        // and no sinking surface.
        Pour(held, {.swirl = oilSwirlInPan.get()}, pourValues.tilt, [this] { OfferChicken(); });
    } else if (name == "Chicken Plate") {
        ChickenIntoPan(held);
    }
}

void ChickenFryingScene::OfferChicken() {
    // Reached only from the oil pour's callback, so this class leaves the blocker and the
    // chicken's drag alone until then.
    blocker->SetActive(false);
    chickenOnShelf->EnableDrag(true);
    HintToPan(chickenOnShelf->transform(), kChickenHintFrom, kPanHintTo, kOfferHintDelay);
}

}  // namespace game
