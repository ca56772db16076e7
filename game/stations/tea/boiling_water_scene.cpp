/*
 * Pours the water and heats it, one step starting the next: PowerOn gets the jug and the pan, the
 * jug's touch starts PourWater, and the end of the pour schedules BoilWater. The constructor names
 * tea making as the station to hand over to.
 */
#include "game/stations/tea/boiling_water_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Tween;

// BoilWater must stay registered under this name, because the end of the pour invokes it by
// string.
void BoilingWaterScene::Describe(engine::TypeInfo<BoilingWaterScene>& t) {
    t.Base<StationScene>();
    RequireStove(t);
    t.Required("saucePan", &BoilingWaterScene::saucePan);
    t.Required("water", &BoilingWaterScene::water);
    t.Required("waterJug", &BoilingWaterScene::waterJug);
    t.Required("emptyJugSprite", &BoilingWaterScene::emptyJugSprite);
    t.Required("waterPourSound", &BoilingWaterScene::waterPourSound);
    t.Method("BoilWater", &BoilingWaterScene::BoilWater);
    t.Method("PourWater", &BoilingWaterScene::PourWater);
}
ENGINE_REGISTER(BoilingWaterScene)

BoilingWaterScene::BoilingWaterScene() {
    showHelp = true;
    handOffValues = {SceneNames::kTeaMaking, Form::AnimateVoiceOver};
}

void BoilingWaterScene::PowerButtonClicked() {
    PowerOn(waterJug, saucePan);
}

void BoilingWaterScene::ItemOnTriggerEnter(GameObject*) {
    // Whatever the jug touched, it may only touch the pan.
    if (!selectedItem || selectedItem->gameObject()->name() != "Water Jug") return;
    ResetProps();
    PourWater();
}

void BoilingWaterScene::PourWater() {
    // Once a visit: the pan is full after the first pour.
    if (isAddingIng) return;
    // Nothing in this class clears the flag again, so later touches stop at the check above.
    isAddingIng = true;
    engine::Transform* jug = waterJug->transform();
    // The parent comes first: kPourPosition is measured from the pan, and set earlier it would
    // count from the jug's old parent.
    jug->SetParent(saucePan.get(), true);
    jug->SetLocalPosition(kPourPosition);
    PourJug(waterJug.get(), water.get(), waterPourSound, emptyJugSprite,
            {kPourTilt, kTiltTime, kFullLevel, kPourDelay, kFillTime},
            // Home again, still locked: the stove is all that is left to touch.
            [this] { Invoke("BoilWater", kBoilDelay); });
}

void BoilingWaterScene::BoilWater() {
    StartHeating();
}

}  // namespace game
