/*
 * Registers the pan, the jug and BoilWater by name for reflection, passes the power button and the
 * heating on to the shared station blocks, and counts the jug's drops.
 */
#include "tests/game/stations/common/stove_lab_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "game/frame/item.h"

namespace lab {

void StoveLabScene::Describe(engine::TypeInfo<StoveLabScene>& t) {
    t.Base<game::StationScene>();
    RequireStove(t);
    t.Field("saucePan", &StoveLabScene::saucePan);
    t.Field("waterJug", &StoveLabScene::waterJug);
    t.Method("BoilWater", &StoveLabScene::BoilWater);
}
ENGINE_REGISTER(StoveLabScene)

StoveLabScene::StoveLabScene() {
    showHelp = true;
    handOffValues.nextScene = "Tea Making Scene";
}

void StoveLabScene::PowerButtonClicked() {
    PowerOn(waterJug, saucePan);
}

void StoveLabScene::ItemOnTriggerEnter(engine::GameObject*) {
    // The overlapped object is not looked at: the held item's name alone decides, and with nothing
    // held no drop is counted.
    if (!selectedItem || selectedItem->gameObject()->name() != "Water Jug") return;
    ResetProps();
    ++acceptedDrops;
}

void StoveLabScene::BoilWater() {
    StartHeating();
}

}  // namespace lab
