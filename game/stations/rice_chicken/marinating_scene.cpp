/*
 * Fills the bowl through a chain of callbacks. ItemOnTriggerEnter picks a step by the dragged
 * item's name; flour and water go through PourJug to NextIngredient, which changes holders by way
 * of SlideIn and Offer. The egg leads to the spoon and the stirring object instead, and the chain
 * goes on when ShowChickenPlate is called from outside. currentIngNum is the index of the holder
 * on offer, raised in NextIngredient and ShowChickenPlate, while isAddingIng shuts out a second
 * item during a pour.
 */
#include "game/stations/rice_chicken/marinating_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/stage.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Tween;

namespace {
// A change of holders takes 2.5 in all: the old one moves out from 0.5 to 1.25, and only then does
// the new one wait 0.5 and slide for 0.75. The sound delays count from the same start as the slide
// delays, so 0.9 and 0.7 both fall inside the movement.
constexpr float kSlideTime = 0.75f;
constexpr float kOutDelay = 0.5f;
constexpr float kOutSoundDelay = 0.9f;
constexpr float kInDelay = 0.5f;
constexpr float kInSoundDelay = 0.7f;
constexpr float kPlateInDelay = 0.15f;
constexpr float kMarinateDelay = 0.5f;
}  // namespace

// The fields in the loop are inherited, so they are required by name alone, and the sounds are
// plain fields that are not required. Nothing in this class calls ShowChickenPlate; it is
// registered as a message for a caller outside.
void MarinatingScene::Describe(engine::TypeInfo<MarinatingScene>& t) {
    t.Base<StationScene>();
    for (const char* f : {"blocker", "sfx"}) t.Require(f);
    t.Required("ingredients", &MarinatingScene::ingredients);
    t.Required("spoon", &MarinatingScene::spoon);
    t.Required("mixingScriptObject", &MarinatingScene::mixingScriptObject);
    t.Required("marinateScriptObject", &MarinatingScene::marinateScriptObject);
    t.Required("bowl", &MarinatingScene::bowl);
    t.Required("chickenInBowl", &MarinatingScene::chickenInBowl);
    t.Required("waterInBowl", &MarinatingScene::waterInBowl);
    t.Required("flourInBowl", &MarinatingScene::flourInBowl);
    t.Required("eggInBowl", &MarinatingScene::eggInBowl);
    t.Required("eggAnim", &MarinatingScene::eggAnim);
    t.Field("itemInSound", &MarinatingScene::itemInSound);
    t.Field("itemOutSound", &MarinatingScene::itemOutSound);
    t.Field("waterSound", &MarinatingScene::waterSound);
    t.Field("flourSound", &MarinatingScene::flourSound);
    t.Field("eggSound", &MarinatingScene::eggSound);
    t.Field("chickenSound", &MarinatingScene::chickenSound);
    t.Field("currentIngNum", &MarinatingScene::currentIngNum);
    t.Message("ShowChickenPlate", &MarinatingScene::ShowChickenPlate);
}
ENGINE_REGISTER(MarinatingScene)

MarinatingScene::MarinatingScene() {
    // Set in the constructor, these values are in place before Start runs StartStation.
    showHelp = true;
    startValues.findSfx = false;
    startValues.wirePowerButton = false;
    handlerValues.blocker = true;
    handlerValues.guard = Guard::Always;
}

void MarinatingScene::Start() {
    StartStation();
    NameEmptyHolders(ingredients, "ingredient holder", false);
    // The first holder does not go through SlideIn and Offer, so all it gets from this class is
    // the hint.
    if (IsHolder(0)) HintFrom(ingredients[0]->transform());
}

// The position is read at the moment of the call, so a holder must have stopped moving before its
// hint is asked for.
void MarinatingScene::HintFrom(engine::Transform* from) {
    help->transform()->SetPosition(from->position());
    ShowHelp(from->position(), bowl.get(), kHintFromOffset, kHintToOffset);
}

float MarinatingScene::OutX(int holder) const {
    // Far enough on the widest screens too.
    const float edge = engine::Stage::OffStagePosition(ingredients[holder]->transform(), engine::Stage::Edge::Right).x;
    // The larger value wins: with an edge at 600 the holder goes to 685, with an edge at 800 it
    // goes to 800.
    return std::max(kHolderOutX, edge);
}

// ---- what goes into the bowl

void MarinatingScene::ItemOnTriggerEnter(GameObject*) {
    // Past this check the steps can use selectedItem without testing it again.
    if (isAddingIng || !selectedItem) return;
    const std::string name = selectedItem->gameObject()->name();
    void (MarinatingScene::*step)() = nullptr;
    if (name == "Flour") step = &MarinatingScene::AddFlour;
    if (name == "Water Jug") step = &MarinatingScene::AddWater;
    if (name == "Egg") step = &MarinatingScene::AddEgg;
    if (name == "Chicken") step = &MarinatingScene::AddChicken;
    // An unknown name leaves everything as it was, because ResetProps comes only after this check.
    if (!step) return;
    ResetProps();
    (this->*step)();
}

void MarinatingScene::AddFlour() {
    // Stays set for the whole pour; NextIngredient clears it when PourJug calls back.
    isAddingIng = true;
    selectedItem->transform()->SetAnchoredPosition(kFlourAt);
    PourValues v;
    v.tilt = 112;
    v.soundDelay = 0.7f;
    v.grows = true;
    // The pour does not bring the item back by itself; NextIngredient does that with ResetParent
    // before the holder slides away.
    v.resetAfter = false;
    v.voiceOverAtHome = true;
    PourJug(selectedItem.get(), flourInBowl.get(), flourSound, {}, v, [this] { NextIngredient(); });
}

void MarinatingScene::AddWater() {
    isAddingIng = true;
    selectedItem->transform()->SetAnchoredPosition(kWaterAt);
    PourValues v;
    v.grows = true;
    v.resetAfter = false;
    v.voiceOverAtHome = true;
    PourJug(selectedItem.get(), waterInBowl.get(), waterSound, {}, v, [this] {
        // With the water in, what is in the bowl may show above its rim.
        if (auto* mask = bowl->gameObject()->GetComponent<engine::Mask>()) engine::Destroy(mask);
        NextIngredient();
    });
}

void MarinatingScene::AddEgg() {
    // Clearing selectedItem along with the object makes ItemOnTriggerEnter return early until
    // another item is picked up.
    engine::Destroy(selectedItem->gameObject());
    selectedItem = nullptr;
    // Gone while held, it sends no release: the bowl must take touches again for the spoon.
    blocker->SetActive(false);
    eggInBowl->gameObject()->SetActive(true);
    sfx->PlaySoundEffect(eggSound);
    // Played once, and its length follows from the number of sprites: eight of them at 4 frames
    // per second take two seconds before the spoon comes.
    Tween::SpriteFrames(eggInBowl.get(), eggAnim, kEggFramesPerSecond)
        .SetLoops(1)
        .OwnedBy(this)
       .OnComplete([this] { ShowSpoon(); });
}

void MarinatingScene::AddChicken() {
    sfx->PlaySoundEffect(chickenSound);
    engine::Destroy(selectedItem->gameObject());
    selectedItem = nullptr;
    // As with the egg: no release comes, and the marinating area must take the finger.
    blocker->SetActive(false);
    chickenInBowl->SetActive(true);
    sfx->PlayVoiceOver();
    // The short wait leaves the chicken visible in the bowl before control passes on. The
    // marinating object is switched on first, and this station's own object goes off last.
    Tween::DelayedCall(this, kMarinateDelay, [this] {
        isAddingIng = false;
        marinateScriptObject->SetActive(true);
        gameObject()->SetActive(false);
    });
}

// ---- the holders, one at a time

void MarinatingScene::NextIngredient() {
    // The poured item leaves with its holder.
    if (selectedItem) selectedItem->ResetParent();
    isAddingIng = false;
    // After the first pour 0 becomes 1: holder 0 leaves, and holder 1 starts coming in once it is
    // gone.
    ++currentIngNum;
    blocker->SetActive(false);
    // With no holder left nothing slides, but the blocker and the busy flag have already been
    // released above.
    if (!IsHolder(currentIngNum)) return;
    sfx->PlaySoundEffect(itemOutSound, kOutSoundDelay);
    Tween::MoveLocalX(ingredients[currentIngNum - 1], OutX(currentIngNum - 1), kSlideTime)
        .SetEase(Ease::InBack)
        .SetDelay(kOutDelay)
        .OwnedBy(this)
        .OnComplete([this] { SlideIn(kInDelay); });
}

void MarinatingScene::ShowSpoon() {
    HandOverSpoon(spoon.get(), mixingScriptObject.get(), itemInSound, spoonValues);
}

// The egg step does not raise the count, so it happens here: with four holders, 2 becomes 3 and
// the last one slides in.
void MarinatingScene::ShowChickenPlate() {
    ++currentIngNum;
    if (!IsHolder(currentIngNum)) {
        Log::Error(Str("MarinatingScene on \"", gameObject()->Path(), "\": no holder ", currentIngNum,
                       " for the chicken plate"));
        return;
    }
    SlideIn(kPlateInDelay);
}

void MarinatingScene::SlideIn(float delay) {
    sfx->PlaySoundEffect(itemInSound, kInSoundDelay);
    // Local X 0 is where a holder rests while it is on offer.
    Tween::MoveLocalX(ingredients[currentIngNum], 0, kSlideTime)
        .SetEase(Ease::OutBack)
        .SetDelay(delay)
        .OwnedBy(this)
        .OnComplete([this] { Offer(); });
}

// Runs when the slide has ended, so the hint and the item's start position are taken at the
// resting place. A holder without an Item still gets its hint and still releases the blocker.
void MarinatingScene::Offer() {
    HintFrom(ingredients[currentIngNum]->transform());
    if (Item* item = HolderItem(ingredients[currentIngNum].get(), false)) {
        item->EnableDrag(true);
        item->DoAnimate(true);
        item->ResetStartPosition();
    }
    blocker->SetActive(false);
    isAddingIng = false;
}

}  // namespace game
