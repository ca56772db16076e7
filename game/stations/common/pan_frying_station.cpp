/*
 * Controls a pan that takes poured ingredients and then the chicken. An item touching the pan sets
 * isAddingIng and goes to AddToPan; Pour clears that lock once its bottle is finished.
 * ChickenIntoPan replaces the plate with the chicken in the pan, slides in the spatula and starts
 * the frying, whose delayed call ends in DoneFrying.
 */
#include "game/stations/common/pan_frying_station.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Tween;

void PanFryingStation::Describe(engine::TypeInfo<PanFryingStation>& t) {
    t.Base<StationScene>();
    t.Field("pan", &PanFryingStation::pan);
    t.Field("chickenInPan", &PanFryingStation::chickenInPan);
    t.Field("spatula", &PanFryingStation::spatula);
    t.Field("itemInSound", &PanFryingStation::itemInSound);
    t.Field("itemOutSound", &PanFryingStation::itemOutSound);
    t.Field("chickenSound", &PanFryingStation::chickenSound);
    t.Field("oilSound", &PanFryingStation::oilSound);
    t.Method("DoneFrying", &PanFryingStation::DoneFrying);
}
ENGINE_REGISTER(PanFryingStation)

PanFryingStation::PanFryingStation() {
    showHelp = true;
    stoveValues.setsShowHelp = false;
    handlerValues.guard = Guard::Always;
    handlerValues.resetOnPause = false;
    handOffValues.form = Form::Animate;
    // The stove is never switched off: the chicken goes on frying behind the next button.
    turnOffValues = {.stop = Stop::None, .switchSound = false, .fade = Fade::None, .cancelPuffs = false,
                     .fadeBubbles = false, .buttonOff = false, .burnersOut = false};
    pourValues.tilt = -120;
    pourValues.fillDelay = 0.4f;
}

void PanFryingStation::ItemReleased(Item* item) {
    StationScene::ItemReleased(item);
    // Done after the base class has handled the release, so the blocker ends up hidden whatever
    // happened there.
    blocker->SetActive(false);
}

void PanFryingStation::ItemOnTriggerEnter(GameObject*) {
    // While one ingredient is being added, further contacts are ignored, so a bottle touching the
    // pan twice pours once.
    if (isAddingIng || !selectedItem) return;
    isAddingIng = true;
    AddToPan(selectedItem.get());
}

void PanFryingStation::Pour(Item* bottle, const PourParts& parts, float tilt, std::function<void()> poured) {
    bottle->EnableDrag(false);
    // A copy, so the tilt given for this bottle does not carry over to the next through
    // pourValues.
    OilPourValues v = pourValues;
    v.tilt = tilt;
    PourBottle(bottle, pan.get(), parts, oilSound, itemOutSound, v, [this, poured = std::move(poured)] {
        // The caller's step runs before the lock opens, so no new ingredient can get in halfway
        // through it.
        poured();
        isAddingIng = false;
    });
}

void PanFryingStation::HintToPan(Transform* from, engine::Vec3 fromOffset, engine::Vec3 toOffset, float delay) {
    help->ShowHelp(from->position() + fromOffset, pan->transform()->position() + toOffset, delay);
}

// ---- the chicken

void PanFryingStation::ChickenIntoPan(Item* plate) {
    plate->EnableDrag(false);
    if (sfx) {
        sfx->PlaySoundEffect(chickenSound);
        sfx->PlayVoiceOver();
    }
    engine::Destroy(plate->gameObject());
    chickenInPan->SetActive(true);
    ShowSpatula();
    StartFrying();
}

void PanFryingStation::ShowSpatula() {
    const FryingValues& v = fryingValues;
    if (sfx) sfx->PlaySoundEffect(itemInSound, v.spatulaSoundDelay);
    Tween::MoveLocalX(spatula->gameObject(), 0, v.spatulaTime)
        .SetEase(engine::Ease::OutBack)
        .OwnedBy(this)
        .OnComplete([this, v] {
            // Sent once the slide has ended, so the spatula's home is its place by the pan and not
            // where it came from. Dragging is allowed only after that.
            spatula->gameObject()->SendMessage("ResetStartPosition");
            spatula->EnableDrag(true);
            help->ShowHelp(spatula->transform()->position() + kSpatulaHintFrom,
                           pan->transform()->position() + kSpatulaHintTo, v.spatulaHintDelay);
        });
}

void PanFryingStation::StartFrying() {
    const FryingValues& v = fryingValues;
    fryingStarted = true;
    showHelp = false;
    if (v.smokeOn) smoke->SetActive(true);
    chickenInPan->SetActive(true);
    FryPieces(chickenInPan->transform(), v.fryTime);
    if (boilingAudio) boilingAudio->Stop();
    if (sfx) {
        // Stopped before the frying loop begins, so the stop cannot silence the new sound.
        sfx->StopSoundEffect();
        sfx->PlaySoundEffectFade(frySound, 0, 1, 1, true);
    }
    // doneDelay runs apart from fryTime, which paces the pieces and the bar; changing one does not
    // move the other.
    Tween::DelayedCall(this, v.doneDelay, [this] { DoneFrying(); });
    progressBarFiller->transform()->SetLocalPosition({v.fillerStart, 0, 0});
    RunProgressBar(v.fryTime, v.fillerEnd, v.fillerItemEnd);
}

// Runs from the delayed call in StartFrying and is also registered by name. The turnOffValues set
// in the constructor ask TurnOffMachine to leave the burners, button and sound alone.
void PanFryingStation::DoneFrying() {
    progressBar->SetActive(false);
    spatula->DoAnimate(false);
    TurnOffMachine();
}

}  // namespace game
