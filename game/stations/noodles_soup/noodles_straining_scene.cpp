/*
 * Has the strainer set on the bowl and the pot tipped over it, then runs a timed bar before the
 * next button appears. Start hints at the strainer, and both drops come in through
 * ItemOnTriggerEnter. PutStrainer leads by way of EnableNoodles to PutNoodles, since EnableNoodles
 * turns on the pot's dragging; StartStraining and DoneStraining follow on timers. isAddingIng is
 * held from the strainer's drop until EnableNoodles, and from the pot's drop onward.
 */
#include "game/stations/noodles_soup/noodles_straining_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Tween;

void NoodlesStrainingScene::Describe(engine::TypeInfo<NoodlesStrainingScene>& t) {
    t.Base<StationScene>();
    for (const char* f :
         {"progressBar", "progressBarFiller", "progressBarFillerItem", "sfx", "nextSceneName"})
        t.Require(f);
    t.Required("bowl", &NoodlesStrainingScene::bowl);
    t.Required("strainer", &NoodlesStrainingScene::strainer);
    t.Required("noodlesPot", &NoodlesStrainingScene::noodlesPot);
    t.Required("strainerInBowl", &NoodlesStrainingScene::strainerInBowl);
    t.Required("noodlesInBowl", &NoodlesStrainingScene::noodlesInBowl);
    t.Required("placeSound", &NoodlesStrainingScene::placeSound);
    t.Required("noodlesSound", &NoodlesStrainingScene::noodlesSound);
    t.Method("EnableNoodles", &NoodlesStrainingScene::EnableNoodles);
    t.Method("StartStraining", &NoodlesStrainingScene::StartStraining);
}
ENGINE_REGISTER(NoodlesStrainingScene)

NoodlesStrainingScene::NoodlesStrainingScene() {
    startValues.findSfx = false;
    // This station has no stove, and Describe does not ask for a power button either.
    startValues.wirePowerButton = false;
    handOffValues.showAdOnLoad = true;
    handOffValues.resetSelectedItem = true;
}

void NoodlesStrainingScene::Start() {
    StartStation();
    help->ShowHelp(strainer->transform()->position() + kHintFrom, bowl->position() + kHintTo, kHintDelay);
}

void NoodlesStrainingScene::ItemOnTriggerEnter(GameObject*) {
    // One drop at a time; after the pot's, none at all.
    if (isAddingIng || !selectedItem) return;
    isAddingIng = true;
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Strainer") {
        ResetProps();
        PutStrainer();
    } else if (held == "Noodles") {
        ResetProps();
        PutNoodles();
    }
}

void NoodlesStrainingScene::PutStrainer() {
    // The dragged strainer and the one in the bowl are separate objects, so putting it down is a
    // swap of which one is active.
    strainer->SetActive(false);
    strainerInBowl->SetActive(true);
    sfx->PlaySoundEffect(placeSound);
    sfx->PlayVoiceOver();
    Invoke("EnableNoodles", kPotDelay);
}

void NoodlesStrainingScene::EnableNoodles() {
    // Released in the same step that makes the pot draggable; were the lock still on, the pot's
    // drop would be ignored.
    isAddingIng = false;
    noodlesPot->EnableDrag(true);
    help->ShowHelp(noodlesPot->transform()->position() + kHintFrom, bowl->position() + kHintTo, kHintDelay);
}

void NoodlesStrainingScene::PutNoodles() {
    TipProp(noodlesPot.get(), kTipPosition, kPotTilt, kPotTiltTime, [this] {
        noodlesInBowl->SetActive(true);
        // The noodles change vessels only once the tilt is complete. A pot without this child is
        // just logged, as the bowl already shows its noodles and the straining can go on.
        if (engine::Transform* inPot = noodlesPot->transform()->Find("Noodles")) {
            inPot->gameObject()->SetActive(false);
        } else {
            engine::Log::Error(engine::Str("NoodlesStrainingScene on \"", gameObject()->Path(),
                                           "\": the pot \"", noodlesPot->gameObject()->Path(),
                                           "\" has no child \"Noodles\""));
        }
        // Off before the pot goes home, so the emptied pot cannot be dragged over the bowl again.
        noodlesPot->EnableDrag(false);
        noodlesPot->Reset();
        sfx->PlaySoundEffect(noodlesSound);
        sfx->PlayVoiceOver();
        Invoke("StartStraining", kStrainDelay);
    });
}

void NoodlesStrainingScene::StartStraining() {
    // Nothing is heated here, yet the bar's end values come from heatingValues, so changing them
    // there changes this bar too.
    RunProgressBar(kStrainTime, heatingValues.fillerEnd, heatingValues.fillerItemEnd)
        .OwnedBy(this)
        .OnComplete([this] { DoneStraining(); });
}

void NoodlesStrainingScene::DoneStraining() {
    progressBar->SetActive(false);
    Invoke("ShowNextButton", kNextButtonDelay);
}

}  // namespace game
