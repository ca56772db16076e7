/*
 * Runs the boiling as a chain in which each finished action unlocks the next one. Touches come
 * into ItemOnTriggerEnter, which tells the jug from the steamer by name; the end of the pour frees
 * the steamer through a callback, and setting the steamer down schedules BoilDumpling, which
 * starts the heating of the shared station code. showHelp goes down during the pour and up again
 * with the steamer, the next thing to drag.
 */
#include "game/stations/dumplings_rolls/dumpling_boiling_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/mask.h"
#include "game/components/wiggle.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Tween;

void DumplingBoilingScene::Describe(engine::TypeInfo<DumplingBoilingScene>& t) {
    t.Base<StationScene>();
    RequireStove(t);
    t.Required("pot", &DumplingBoilingScene::pot);
    t.Required("waterInPot", &DumplingBoilingScene::waterInPot);
    t.Required("steamerInPot", &DumplingBoilingScene::steamerInPot);
    t.Required("steamerLid", &DumplingBoilingScene::steamerLid);
    t.Required("waterJug", &DumplingBoilingScene::waterJug);
    t.Required("steamer", &DumplingBoilingScene::steamer);
    t.Required("emptyJugSprite", &DumplingBoilingScene::emptyJugSprite);
    t.Required("waterPourSound", &DumplingBoilingScene::waterPourSound);
    t.Required("placeSound", &DumplingBoilingScene::placeSound);
    // PutSteamerInPot asks Invoke for the method by this string, so the two spellings must stay
    // the same.
    t.Method("BoilDumpling", &DumplingBoilingScene::BoilDumpling);
}
ENGINE_REGISTER(DumplingBoilingScene)

DumplingBoilingScene::DumplingBoilingScene() {
    showHelp = true;
    handOffValues = {SceneNames::kDumplingEating, Form::AnimateVoiceOver};
    smokeValues.fromY = 48;
    smokeValues.toY = 148;
}

void DumplingBoilingScene::PowerButtonClicked() {
    PowerOn(waterJug.get(), pot->transform());
}

void DumplingBoilingScene::ItemOnTriggerEnter(GameObject*) {
    if (!selectedItem) return;
    // Only the name of the held object decides; what it touched is not looked at. Renaming the jug
    // or the steamer in the scene would leave its touch without effect.
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Water Jug") {
        PourWater();
        showHelp = false;
        help->StopHelp();
        waterJug->EnableDrag(false);
    } else if (held == "Steamer") {
        PutSteamerInPot();
    }
}

// ---- the water

void DumplingBoilingScene::PourWater() {
    // There is one pour: the jug's further touches while it pours change nothing.
    if (isAddingIng) return;
    // The callback below does not lower it again: the jug is empty by then and has nothing more to
    // pour.
    isAddingIng = true;
    waterJug->transform()->SetAnchoredPosition({kPourPosition.x, kPourPosition.y});
    PourJug(waterJug.get(), waterInPot.get(), waterPourSound, emptyJugSprite,
            {kPourTilt, kTiltTime, kFullLevel, kPourDelay, kFillTime}, [this] {
                // The pot is full: what stands on it may now rise above its rim.
                if (auto* mask = pot->GetComponent<engine::Mask>()) engine::Destroy(mask);
                EnableSteamer();
            });
}

// ---- the steamer

void DumplingBoilingScene::EnableSteamer() {
    // The blocker may be unset here; the steamer is freed all the same.
    if (blocker) blocker->SetActive(false);
    steamer->EnableDrag(true);
    showHelp = true;
    help->StopHelp();
    help->ShowHelp(steamer->transform()->position() + kSteamerHintFrom,
                   pot->transform()->position() + kSteamerHintTo, 0.5f);
}

void DumplingBoilingScene::PutSteamerInPot() {
    help->StopHelp();
    // The dragged steamer and the one on the pot are two objects. One is shown as the other is
    // hidden, so it looks like a single steamer being set down.
    steamerInPot->SetActive(true);
    steamer->gameObject()->SetActive(false);
    steamer->Reset();
    steamerLid->SetActive(true);
    if (sfx) sfx->PlayVoiceOver();
    // The place sound, the jiggle and the heat all wait 1.5 seconds after the swap.
    Invoke("BoilDumpling", kBoilDelay);
}

void DumplingBoilingScene::BoilDumpling() {
    if (sfx) sfx->PlaySoundEffect(placeSound);
    // Without a Wiggle only the jiggle is lost; the heating below starts anyway, so the station
    // can still go on.
    if (Wiggle* jiggle = SteamerWiggle()) jiggle->StartWiggle();
    StartHeating();
}

void DumplingBoilingScene::TurnOffMachine() {
    // It slows to a stop where it is; the lid stays on.
    if (Wiggle* jiggle = SteamerWiggle()) jiggle->StopWiggle();
    StationScene::TurnOffMachine();
}

// Looks the component up at each call and returns null, after logging, when there is none. Both
// callers test the result, and a new caller must do so too.
Wiggle* DumplingBoilingScene::SteamerWiggle() {
    auto* jiggle = steamerInPot->GetComponent<Wiggle>();
    if (!jiggle)
        Log::Error(Str("DumplingBoilingScene on \"", gameObject()->Path(), "\": the steamer on the pot \"",
                       steamerInPot->Path(), "\" has no Wiggle"));
    return jiggle;
}

}  // namespace game
