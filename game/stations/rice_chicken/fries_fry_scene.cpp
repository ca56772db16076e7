/*
 * Drives the deep fryer from drop events. Start switches the fryer on; dropping the raw fries
 * starts the frying pieces and the heating bar together, and the bar's done call sets friesFried.
 * Only then can the spatula scoop, which sets isSpatullaInMachine, and a later touch of the plate
 * serves the fries and turns the fryer off. The same flag decides which hint appears when an item
 * is picked up or released.
 */
#include "game/stations/rice_chicken/fries_fry_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Vec3;

namespace {
constexpr float kReleaseHintDelay = 1;
constexpr float kSpatulaHintDelay = 1.5f;
constexpr float kPlateBlinkDelay = 0.5f;
constexpr float kBackHintDelay = 0.5f;

// A case-sensitive substring test: "Fries Plate" contains "Fries" as well, so the order of the
// branches in ItemOnTriggerEnter matters.
bool Contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}
}  // namespace

void FriesFryScene::Describe(engine::TypeInfo<FriesFryScene>& t) {
    t.Base<StationScene>();
    t.Required("fries", &FriesFryScene::fries);
    t.Required("friedFries", &FriesFryScene::friedFries);
    t.Required("friesPlate", &FriesFryScene::friesPlate);
    t.Required("machine", &FriesFryScene::machine);
    t.Required("friesInMachine", &FriesFryScene::friesInMachine);
    t.Required("spatula", &FriesFryScene::spatula);
    for (const char* f : {"oilBubbles", "oilBubbleSprites", "progressBar", "progressBarFiller", "progressBarFillerItem"})
        t.Require(f);
    t.Field("friesFried", &FriesFryScene::friesFried);
    t.Field("isSpatullaInMachine", &FriesFryScene::isSpatullaInMachine);
    t.Method("DoneFrying", &FriesFryScene::DoneFrying);
}
ENGINE_REGISTER(FriesFryScene)

FriesFryScene::FriesFryScene() {
    showHelp = true;
    startValues.wirePowerButton = false;
    stoveValues = {.propOffset = kPropHintFrom, .targetOffset = kFriesHintTo, .hintDelay = 1,
                   .setsShowHelp = false, .powerButton = false};
    heatingValues.medium = Medium::Oil;
    heatingValues.mainFadeIn = 1;
    heatingValues.puffs = false;
    heatingValues.barTime = kFryTime;
    heatingValues.fillerItemEnd = kFillerItemEnd;
    heatingValues.bubblesFadeIn = false;
    heatingValues.doneCall = "DoneFrying";
    // The done delay is 15.5 against a bar time of 15, half a second longer than the bar.
    heatingValues.doneDelay = kDoneFryingDelay;
    turnOffValues.stop = Stop::MainOnly;
    turnOffValues.buttonOff = false;
    turnOffValues.nextButtonDelay = 1.2f;
    handOffValues = {SceneNames::kFriesDressing, Form::Animate, true};
}

void FriesFryScene::Start() {
    StartStation();
    PowerButtonClicked();
}

// The fryer is on from the start; there is no button.
void FriesFryScene::PowerButtonClicked() {
    PowerOn(fries->GetComponent<Item>(), machine->transform());
}

// With the fries done, the spatula's first touch of "Fries Plate" takes the scoop branch and sets
// the flag. The next touch fails that branch's last condition and reaches Serve. Before the fries
// are done, touching the plate does nothing.
void FriesFryScene::ItemOnTriggerEnter(GameObject* interactWith) {
    if (!selectedItem || !interactWith) return;
    const std::string& held = selectedItem->gameObject()->name();
    const std::string& entered = interactWith->name();
    if (held == "Fries" && Contains(entered, "Machine")) {
        FriesIntoMachine();
    } else if (held == "Spatula" && Contains(entered, "Machine")) {
        // Touching the fryer does not scoop, it only ends the hints. This test comes before the
        // "Fries" ones, so an object with both words in its name counts as the fryer.
        showHelp = false;
    } else if (held == "Spatula" && Contains(entered, "Fries") && friesFried && !isSpatullaInMachine) {
        // The plate's name holds "Fries" too: touching it first scoops as well.
        isSpatullaInMachine = true;
        PutSpatullaInMachine();
    } else if (held == "Spatula" && Contains(entered, "Fries Plate") && isSpatullaInMachine) {
        Serve();
    }
}

void FriesFryScene::FriesIntoMachine() {
    // A second report of the same drop finds them gone.
    if (!fries->activeSelf()) return;
    showHelp = false;
    if (Item* raw = fries->GetComponent<Item>()) raw->EnableDrag(false);
    // This is the state that the early return above tests. Without it, a repeated report would
    // start the pieces and the heating again.
    fries->SetActive(false);
    friesInMachine->SetActive(true);
    FryPieces(friesInMachine->transform(), kFryTime);
    StartHeating();
    // The spatula can be dragged while the fries are still cooking. What holds the scoop back is
    // friesFried, not the drag switch.
    EnableSpatula();
}

void FriesFryScene::EnableSpatula() {
    spatula->EnableDrag(true);
    help->ShowHelp(spatula->transform()->position() + kPropHintFrom,
                   machine->transform()->position() + kSpatulaHintTo, kSpatulaHintDelay);
}

void FriesFryScene::DoneFrying() {
    friesFried = true;
    progressBar->SetActive(false);
    spatula->DoAnimate(false);
}

// Moves the spatula under the fryer and rewrites its start pose, so that a release brings it back
// to the fryer and no longer to the place where the scene first put it.
void FriesFryScene::PutSpatullaInMachine() {
    Transform* fryer = machine->transform();
    Transform* held = spatula->transform();
    held->SetParent(fryer, true);
    // The index is 2 for the spatula now, while the home slot recorded below is 1.
    held->SetSiblingIndex(kSpatulaSibling);
    spatula->startPosition = kSpatulaHome;
    spatula->ResetParent(fryer, kSpatulaHomeSibling);
    spatula->startRotation = {0, 0, 0};
    spatula->startScale = {1, 1, 1};
    spatula->canAnimate = false;
    // The comparison is strict because index 2 needs at least three children. The log adds one to
    // the index and so speaks of child 3.
    if (held->childCount() > kSpatulaLoad) {
        held->GetChild(kSpatulaLoad)->gameObject()->SetActive(true);
    } else {
        Log::Error(Str("FriesFryScene on \"", gameObject()->Path(), "\": the spatula \"", spatula->gameObject()->Path(),
                       "\" has no child ", kSpatulaLoad + 1, " to show the fries it scoops"));
    }
    friesInMachine->SetActive(false);
    // Hints were switched off when the fries went in or the spatula touched the fryer.
    // ItemReleased returns early unless they are switched on again here.
    showHelp = true;
    BlinkAtPlate();
}

void FriesFryScene::BlinkAtPlate() {
    help->transform()->SetPosition(friesPlate->position() + kPlateHandOffset);
    help->ShowBlinkHelp(kPlateBlinkDelay);
}

void FriesFryScene::Serve() {
    showHelp = false;
    help->StopHelp();
    spatula->gameObject()->SetActive(false);
    spatula->EnableDrag(false);
    // The load is looked up by name here but shown by index when scooped, so both have to lead to
    // the same child. If no child has this name, the step is skipped silently.
    if (Transform* load = spatula->transform()->Find("Fries")) load->gameObject()->SetActive(false);
    friedFries->SetActive(true);
    TurnOffMachine();
}

void FriesFryScene::TurnOffMachine() {
    TurnOff();
    // The pieces were started apart from the heating, by FryPieces, so they are stopped by a call
    // of their own.
    StopFryingPieces(friesInMachine->transform());
}

void FriesFryScene::SetSelectedItem(Item* item) {
    selectedItem = item;
    help->StopHelp();
    // StopHelp has just cleared the blinking hand too, so once the fries are scooped it is put
    // back at the plate.
    if (isSpatullaInMachine) BlinkAtPlate();
}

void FriesFryScene::ItemReleased(Item*) {
    if (!showHelp) return;
    if (!isSpatullaInMachine) {
        // Before the scoop only a delay is passed. After it the positions are given anew, because
        // the spatula's home has changed.
        help->ShowHelp(kReleaseHintDelay);
        return;
    }
    // The spatula is back at its home in the fryer: from there to the plate.
    help->StopHelp();
    help->ShowHelp(spatula->transform()->position() + kPropHintFrom, friedFries->transform()->position() + kPropHintFrom,
                   kBackHintDelay);
}

}  // namespace game
