/*
 * Takes a pot through filling, adding noodles and a timed boil, each step unlocking the next.
 * PowerButtonClicked starts with the jug; the end of its pour runs JugAway, which schedules
 * EnableNoodlesPlate, and PutNoodles schedules StartBoiling, whose full bar ends in DoneBoiling.
 * The drops share isAddingIng as a lock: a drop takes it, and the step that readies the next prop
 * gives it back. Delayed steps are invoked by name, so those strings must match the ones
 * registered in Describe.
 */
#include "game/stations/noodles_soup/noodles_boiling_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/mask.h"
#include "engine/ui/stage.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Tween;

void NoodlesBoilingScene::Describe(engine::TypeInfo<NoodlesBoilingScene>& t) {
    t.Base<StationScene>();
    RequireStove(t);
    t.Require("blocker");
    t.Require("sfx");
    t.Require("nextSceneName");
    t.Required("pot", &NoodlesBoilingScene::pot);
    t.Required("waterInPot", &NoodlesBoilingScene::waterInPot);
    t.Required("noodlesInPot", &NoodlesBoilingScene::noodlesInPot);
    t.Required("boiledNoodlesInPot", &NoodlesBoilingScene::boiledNoodlesInPot);
    t.Required("waterJug", &NoodlesBoilingScene::waterJug);
    t.Required("noodles", &NoodlesBoilingScene::noodles);
    t.Required("itemOutSound", &NoodlesBoilingScene::itemOutSound);
    t.Required("waterPourSound", &NoodlesBoilingScene::waterPourSound);
    t.Required("noodlesSound", &NoodlesBoilingScene::noodlesSound);
    t.Method("EnableNoodlesPlate", &NoodlesBoilingScene::EnableNoodlesPlate);
    t.Method("StartBoiling", &NoodlesBoilingScene::StartBoiling);
}
ENGINE_REGISTER(NoodlesBoilingScene)

NoodlesBoilingScene::NoodlesBoilingScene() {
    startValues.findSfx = false;
    handlerValues.blocker = true;
    heatingValues.puffs = false;
    heatingValues.doneCall.clear();
    heatingValues.doneWhenBarFull = true;
    // The bar and the fade in StartBoiling share kBoilTime, so the noodles look done just as the
    // bar fills.
    heatingValues.barTime = kBoilTime;
    handOffValues.resetSelectedItem = true;
}

void NoodlesBoilingScene::PowerButtonClicked() {
    PowerOn(waterJug.get(), pot->transform());
    isAddingIng = false;
}

void NoodlesBoilingScene::ItemOnTriggerEnter(GameObject*) {
    // One drop at a time; after the noodles' drop, none at all.
    if (isAddingIng || !selectedItem) return;
    // Taken before the pour or the tilt begins, so a trigger that arrives during the animation
    // returns above. The water's path clears it again; the noodles' path does not.
    isAddingIng = true;
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Water Jug") {
        ResetProps();
        PourWater();
    } else if (held == "Noodles") {
        ResetProps();
        PutNoodles();
    }
}

// ---- the water

void NoodlesBoilingScene::PourWater() {
    waterJug->transform()->SetAnchoredPosition({kPourPosition.x, kPourPosition.y});
    PourValues v;
    v.fullLevel = kFullLevel;
    v.voiceOverAtHome = true;
    PourJug(waterJug.get(), waterInPot.get(), waterPourSound, {}, v, [this] { JugAway(); });
}

void NoodlesBoilingScene::JugAway() {
    // The pot is full: the noodles may show above its rim.
    if (auto* mask = pot->GetComponent<engine::Mask>()) engine::Destroy(mask);
    sfx->PlaySoundEffect(itemOutSound, kOutSoundDelay);
    engine::Transform* jug = waterJug->transform();
    const float away = engine::Stage::OffStagePosition(jug, engine::Stage::Edge::Right).x;
    // Counted from here, the jug moves from 0.25 s to 1.0 s, while the plate is already enabled at
    // 0.5 s, so the two overlap.
    Tween::MoveLocalX(jug->gameObject(), away, kJugAwayTime).SetDelay(kJugAwayDelay).SetEase(Ease::InBack);
    Invoke("EnableNoodlesPlate", kPlateDelay);
    isAddingIng = false;
}

// ---- the noodles

void NoodlesBoilingScene::EnableNoodlesPlate() {
    isAddingIng = false;
    blocker->SetActive(false);
    noodles->EnableDrag(true);
    // showHelp stays false: the plate let go elsewhere brings no hint back.
    help->ShowHelp(noodles->transform()->position() + kPlateHintFrom,
                   pot->transform()->position() + kPlateHintTo, kPlateHintDelay);
}

void NoodlesBoilingScene::PutNoodles() {
    TipProp(noodles.get(), kTipPosition, kPlateTilt, kPlateTiltTime, [this] {
        engine::Transform* plate = noodles->transform();
        // GetChild(2) needs at least three children. With fewer, the error is logged and NoodlesIn
        // still runs, so the station can go on without the slide.
        if (plate->childCount() > 2) {
            engine::Ref<GameObject> onPlate = plate->GetChild(2)->gameObject();
            // The lambda keeps its own Ref to the noodles and tests it when the slide ends, as the
            // object may be gone by then.
            Tween::MoveLocalX(onPlate.get(), kSlideTo, kSlideTime).OwnedBy(this).OnComplete([this, onPlate] {
                if (onPlate) onPlate->SetActive(false);
                NoodlesIn();
            });
        } else {
            engine::Log::Error(engine::Str("NoodlesBoilingScene on \"", gameObject()->Path(),
                                           "\": the plate \"", plate->gameObject()->Path(),
                                           "\" has no third child, its noodles"));
            NoodlesIn();
        }
        sfx->PlaySoundEffect(noodlesSound);
        // Counted from the end of the tilt, not of the slide. The slide takes 0.25 s and this
        // waits 0.5 s, so the noodles are in the pot 0.25 s before the boil; a kSlideTime above
        // kBoilDelay would turn that order round.
        Invoke("StartBoiling", kBoilDelay);
    });
}

void NoodlesBoilingScene::NoodlesIn() {
    noodlesInPot->SetActive(true);
    // Dragging goes off before the plate is sent home, so the empty plate cannot be picked up for
    // a second drop.
    noodles->EnableDrag(false);
    noodles->Reset();
    sfx->PlayVoiceOver();
}

void NoodlesBoilingScene::StartBoiling() {
    StartHeating();
    Tween::Alpha(boiledNoodlesInPot.get(), 1, kBoilTime);
}

void NoodlesBoilingScene::DoneBoiling() {
    ArmTurnOff();
    // Nothing is held any more, and the power button under it must now be pressed.
    blocker->SetActive(false);
}

}  // namespace game
