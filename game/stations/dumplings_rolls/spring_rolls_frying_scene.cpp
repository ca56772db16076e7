/*
 * Takes the rolls from the shelf through the oil to the plate, driven by touches, releases and
 * delayed calls. PutRollInPan fills the pan's places in order, and the last roll sets off
 * FryRolls; DoneFrying then frees the spatula. From there pickedRoll is the shared state: LiftRoll
 * sets it to the emptied place in the pan, and LayRollDown or ItemReleased clears it. Between pan
 * and plate no roll really moves: prepared objects are shown and hidden in turn.
 */
#include "game/stations/dumplings_rolls/spring_rolls_frying_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Tween;

namespace {
constexpr float kReleaseHintDelay = 1;
constexpr float kBubbleFade = 2;
constexpr float kOfferHintDelay = 0.5f;
constexpr float kDoneHintDelay = 1.5f;
constexpr float kPlateBlinkDelay = 0.5f;
// The slide runs from 0.95 to 1.4 seconds, so its sound at 1 second falls just after the start.
constexpr float kSlideTime = 0.45f, kSlideDelay = 0.95f, kSlideSoundDelay = 1;
// The shelf moves from 0.15 to 0.9 seconds. Its InBack ease first draws back a little, so the
// sound at 0.6 falls in the quick part of the way out.
constexpr float kShelfOutTime = 0.75f, kShelfOutDelay = 0.15f, kShelfOutSoundDelay = 0.6f;
}  // namespace

void SpringRollsFryingScene::Describe(engine::TypeInfo<SpringRollsFryingScene>& t) {
    t.Base<StationScene>();
    RequireStove(t, Medium::Oil);
    t.Required("pan", &SpringRollsFryingScene::pan);
    t.Required("oilBottle", &SpringRollsFryingScene::oilBottle);
    t.Required("rollsInPan", &SpringRollsFryingScene::rollsInPan);
    t.Required("plate", &SpringRollsFryingScene::plate);
    t.Required("spatula", &SpringRollsFryingScene::spatula);
    t.Required("rollsOnShelf", &SpringRollsFryingScene::rollsOnShelf);
    t.Field("itemInSound", &SpringRollsFryingScene::itemInSound);
    t.Field("itemOutSound", &SpringRollsFryingScene::itemOutSound);
    t.Field("tongSound", &SpringRollsFryingScene::tongSound);
    t.Field("rollSound", &SpringRollsFryingScene::rollSound);
    t.Field("oilSound", &SpringRollsFryingScene::oilSound);
    t.Field("placeSound", &SpringRollsFryingScene::placeSound);
    t.Field("rollsInPanCount", &SpringRollsFryingScene::rollsInPanCount);
    t.Field("rollInPlateCount", &SpringRollsFryingScene::rollInPlateCount);
    t.Field("doneFrying", &SpringRollsFryingScene::doneFrying);
    // Both methods are also named by strings, FryRolls in the Invoke of PutRollInPan and
    // DoneFrying in heatingValues.doneCall; a rename has to reach those too.
    t.Method("FryRolls", &SpringRollsFryingScene::FryRolls);
    t.Method("DoneFrying", &SpringRollsFryingScene::DoneFrying);
}
ENGINE_REGISTER(SpringRollsFryingScene)

SpringRollsFryingScene::SpringRollsFryingScene() {
    showHelp = true;
    stoveValues.setsShowHelp = false;
    heatingValues.medium = Medium::Oil;
    heatingValues.loopSound = false;
    heatingValues.bubblesDelay = 0.5f;
    heatingValues.doneCall = "DoneFrying";
    heatingValues.doneDelay = kDoneFryingDelay;
    smokeValues.fromY = -100;
    smokeValues.toY = -20;
    smokeValues.scaleFrom = 0.4f;
    smokeValues.scaleTime = 3;
    turnOffValues.fade = Fade::StoveSound;
    turnOffValues.fadeBubbles = false;
    handlerValues.resetOnPause = false;
    handOffValues = {SceneNames::kSpringRollsEating, Form::AnimateVoiceOver};
}

void SpringRollsFryingScene::PowerButtonClicked() {
    PowerOn(oilBottle.get(), pan->transform());
    FadeBubbles(Medium::Oil, kBubbleFade);
}

void SpringRollsFryingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    if (!selectedItem || !interactWith) return;
    const std::string& held = selectedItem->gameObject()->name();
    const std::string& entered = interactWith->name();
    // The oil and the rolls act on whatever they touch. Only the spatula looks at what was
    // entered, since it has business with both the pan's rolls and the plate.
    if (held == "Oil") {
        selectedItem->EnableDrag(false);
        PourOil();
    } else if (held == "Roll") {
        selectedItem->EnableDrag(false);
        PutRollInPan();
    } else if (held == "Spatula" && entered == "Roll") {
        // Only a roll lying in the pan, once fried, and one at a time.
        if (!pickedRoll && doneFrying && interactWith->transform()->parent() == rollsInPan.get()) LiftRoll(interactWith);
    } else if (held == "Spatula" && entered == "Plate") {
        if (pickedRoll) LayRollDown();
    }
}

// ---- the oil

void SpringRollsFryingScene::PourOil() {
    if (isAddingIng) return;
    // PutRollInPan checks the same flag and turns a roll away while it is up; the callback lowers
    // it after the rolls have been made draggable.
    isAddingIng = true;
    PourBottle(oilBottle.get(), pan.get(), oilSound, itemOutSound, {}, [this] {
        EnableRolls();
        isAddingIng = false;
    });
}

// ---- the rolls into the pan

void SpringRollsFryingScene::EnableRolls() {
    for (Item* roll : rollsOnShelf->gameObject()->GetComponentsInChildren<Item>()) roll->EnableDrag(true);
    HintToThePan();
}

void SpringRollsFryingScene::HintToThePan() {
    // A roll being carried has left the shelf, so the first child is one still lying there.
    if (rollsOnShelf->childCount() == 0) return;
    help->ShowHelp(rollsOnShelf->GetChild(0)->position() + kShelfHintFrom, pan->transform()->position() + kPanHintTo,
                   kOfferHintDelay);
}

void SpringRollsFryingScene::PutRollInPan() {
    if (isAddingIng) return;
    // The pan has a place for each roll of the shelf; one more would have nowhere to go.
    if (rollsInPanCount >= rollsInPan->childCount()) {
        Log::Error(Str("SpringRollsFryingScene on \"", gameObject()->Path(), "\": the pan \"",
                       rollsInPan->gameObject()->Path(), "\" has no place for roll ", rollsInPanCount + 1));
        return;
    }
    isAddingIng = true;
    if (sfx) sfx->PlaySoundEffect(rollSound);
    if (sfx) sfx->PlayVoiceOver();
    engine::Destroy(selectedItem->gameObject());
    // The count before the increment is the index of the next free place: with one roll in the
    // pan, child 1 is shown and the count becomes 2.
    rollsInPan->GetChild(rollsInPanCount)->gameObject()->SetActive(true);
    ++rollsInPanCount;
    // Reached by the last roll only: the empty shelf slides out and the frying is scheduled.
    // Before that, each roll put in renews the hint for the next.
    if (rollsInPanCount == kRolls) {
        if (sfx) sfx->PlaySoundEffect(itemOutSound, kShelfOutSoundDelay);
        Tween::MoveLocalX(rollsOnShelf->gameObject(), kShelfOutX, kShelfOutTime)
            .SetDelay(kShelfOutDelay)
            .SetEase(Ease::InBack);
        Invoke("FryRolls", kFryDelay);
    } else {
        HintToThePan();
    }
    isAddingIng = false;
}

// ---- frying

void SpringRollsFryingScene::FryRolls() {
    // The spatula slides in now but is not made draggable here; DoneFrying does that, so no roll
    // is lifted half fried.
    ShowPlateAndSpatula();
    FryPieces(rollsInPan.get(), kFryTime);
    StartHeating();
}

void SpringRollsFryingScene::ShowPlateAndSpatula() {
    progressBar->SetActive(false);
    if (sfx) sfx->PlaySoundEffect(itemInSound, kSlideSoundDelay);
    Tween::MoveLocalX(plate.get(), kPlateInX, kSlideTime).SetDelay(kSlideDelay).SetEase(Ease::OutBack);
    // The completion callback uses this scene, so the tween is tied to it and does not outlive it.
    Tween::MoveLocalX(spatula->gameObject(), kSpatulaInX, kSlideTime)
        .SetDelay(kSlideDelay)
        .SetEase(Ease::OutBack)
        .OwnedBy(this)
        .OnComplete([this] {
            // Taken at the end of the slide, so that the resting place becomes the start position;
            // taken earlier, it would be a point on the way in.
            spatula->ResetStartPosition();
            showHelp = true;
        });
}

void SpringRollsFryingScene::DoneFrying() {
    spatula->EnableDrag(true);
    // Opens the spatula's branch in ItemOnTriggerEnter; until then a touch on a roll in the pan
    // does nothing.
    doneFrying = true;
    // The last roll put in was destroyed in the pan: that counts as nothing held.
    if (!selectedItem || !selectedItem->isHoldingItem) {
        showHelp = true;
        // The hint needs a first place in the pan to point to; without one it is left out and the
        // rest goes on.
        if (rollsInPan->childCount() > 0)
            help->ShowHelp(spatula->transform()->position() + kSpatulaHintFrom,
                           rollsInPan->GetChild(0)->position() + kSlotHintTo, kDoneHintDelay);
    }
    FadeBubbles(Medium::Oil, kBubbleFade);
    progressBar->SetActive(false);
}

// ---- onto the plate

GameObject* SpringRollsFryingScene::CarriedRoll() {
    // This child stands for the roll on the spatula. It shares its name with the places in the
    // pan, which is why ItemOnTriggerEnter also checks the parent of what was touched. When it is
    // missing, callers get null and skip only the picture.
    Transform* roll = spatula->transform()->Find("Roll");
    if (!roll)
        Log::Error(Str("SpringRollsFryingScene on \"", gameObject()->Path(), "\": the spatula \"",
                       spatula->gameObject()->Path(), "\" has no child \"Roll\" to carry a roll"));
    return roll ? roll->gameObject() : nullptr;
}

void SpringRollsFryingScene::LiftRoll(GameObject* slot) {
    help->StopHelp();
    if (sfx) sfx->PlaySoundEffect(tongSound);
    if (GameObject* carried = CarriedRoll()) carried->SetActive(true);
    // Kept so that ItemReleased can show this very place again if the spatula is let go before it
    // reaches the plate.
    pickedRoll = slot;
    slot->SetActive(false);
    // ShowBlinkHelp is given a delay but no position, so the hand has to be moved to the plate
    // first.
    help->transform()->SetPosition(plate->transform()->position() + kPlateHandOffset);
    help->ShowBlinkHelp(kPlateBlinkDelay);
    smoke->SetActive(false);
}

void SpringRollsFryingScene::LayRollDown() {
    // The blink at the plate has done its work.
    help->StopHelp();
    if (GameObject* carried = CarriedRoll()) carried->SetActive(false);
    // The plate's first child holds the laid rolls, and they are shown in order: with none on the
    // plate yet, its child 0 appears.
    Transform* laid = plate->transform()->childCount() > 0 ? plate->transform()->GetChild(0) : nullptr;
    if (laid && rollInPlateCount < laid->childCount()) {
        laid->GetChild(rollInPlateCount)->gameObject()->SetActive(true);
    } else {
        Log::Error(Str("SpringRollsFryingScene on \"", gameObject()->Path(), "\": the plate \"", plate->Path(),
                       "\" has no place for roll ", rollInPlateCount + 1));
    }
    // Cleared while the spatula is still held; otherwise its release would put the roll back into
    // the pan as well.
    pickedRoll = nullptr;
    // Counted even when the plate had no place to show the roll, so the station can still reach
    // its end.
    ++rollInPlateCount;
    if (sfx) sfx->PlaySoundEffect(placeSound);
    if (rollInPlateCount == kRolls) {
        spatula->EnableDrag(false);
        spatula->Reset();
        TurnOffMachine();
    }
}

void SpringRollsFryingScene::ItemReleased(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemDropSound);
    // Starts from showHelp, but letting go of the spatula asks for the hint even if the flag was
    // down.
    bool replay = showHelp;
    if (item && item->gameObject()->name() == "Spatula") {
        showHelp = replay = true;
        if (GameObject* carried = CarriedRoll()) carried->SetActive(false);
        // The roll drops back into the pan, to be lifted again.
        if (pickedRoll) {
            pickedRoll->SetActive(true);
            pickedRoll = nullptr;
        }
        if (rollInPlateCount == 2) smoke->SetActive(true);
    }
    // One hint at a time: whatever runs (the blink at the plate) gives way to the replay.
    if (replay) {
        help->StopHelp();
        help->ShowHelp(kReleaseHintDelay);
    }
    isAddingIng = false;
}

}  // namespace game
