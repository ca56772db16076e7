/*
 * Runs a pan station as a chain of unlocks: each pour is given a callback that makes the next item
 * available, so the order of juice, sauce, vinegar and spices lives in those callbacks and not in
 * a step counter. AddToPan picks the step from the held object's name. The last spice leads to
 * MakeGravy, which starts the heating, and the heating's done call offers the chicken plate. Both
 * MakeGravy and EnableChickenPlate are reached by string, so those strings have to match the names
 * registered in Describe.
 */
#include "game/stations/rice_chicken/chicken_cooking_scene.h"

#include <string>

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
using engine::Transform;
using engine::Tween;

void ChickenCookingScene::Describe(engine::TypeInfo<ChickenCookingScene>& t) {
    t.Base<PanFryingStation>();
    RequirePan(t);
    t.Required("juiceBowl", &ChickenCookingScene::juiceBowl);
    t.Required("sauceBottle", &ChickenCookingScene::sauceBottle);
    t.Required("vinegarBottle", &ChickenCookingScene::vinegarBottle);
    t.Required("gingerNgarlic", &ChickenCookingScene::gingerNgarlic);
    t.Required("chickenPlate", &ChickenCookingScene::chickenPlate);
    t.Required("juiceInPan", &ChickenCookingScene::juiceInPan);
    t.Required("juiceSwirlInPan", &ChickenCookingScene::juiceSwirlInPan);
    t.Required("sauce", &ChickenCookingScene::sauce);
    t.Required("vinegar", &ChickenCookingScene::vinegar);
    t.Required("chilli", &ChickenCookingScene::chilli);
    t.Required("ginger", &ChickenCookingScene::ginger);
    t.Required("garlic", &ChickenCookingScene::garlic);
    t.Required("gravyInPan", &ChickenCookingScene::gravyInPan);
    t.Field("chilliSound", &ChickenCookingScene::chilliSound);
    t.Field("garlicSound", &ChickenCookingScene::garlicSound);
    t.Method("MakeGravy", &ChickenCookingScene::MakeGravy);
    t.Method("EnableChickenPlate", &ChickenCookingScene::EnableChickenPlate);
}
ENGINE_REGISTER(ChickenCookingScene)

ChickenCookingScene::ChickenCookingScene() {
    // The gravy boils on the stove's heating block; the chicken is offered a second after its bar.
    heatingValues.bubbles = false;
    heatingValues.doneCall = "EnableChickenPlate";
    smokeValues.fromY = -130;
    smokeValues.toY = 55;
    fryingValues.smokeOn = false;
}

void ChickenCookingScene::PowerButtonClicked() {
    PowerOn(juiceBowl.get(), pan->transform());
}

// Props are matched by their exact object name, so a prop renamed in the scene drops into the pan
// with no effect and no message.
void ChickenCookingScene::AddToPan(Item* held) {
    const std::string& name = held->gameObject()->name();
    if (name == "Juice") {
        // The childCount test keeps GetChild(0) away from an empty transform. A missing surface is
        // logged, and the pour is still requested with a null level.
        Transform* juice = held->transform()->Find("Juice");
        Transform* surface = juice && juice->childCount() > 0 ? juice->GetChild(0) : nullptr;
        if (!surface)
            engine::Log::Error(engine::Str("ChickenCookingScene on \"", gameObject()->Path(), "\": the bowl \"",
                                           held->gameObject()->Path(), "\" has no \"Juice\" with a surface to sink"));
        // The bowl pours at its own tilt of -50, while the two bottles use the shared
        // pourValues.tilt.
        Pour(held, {.layer = juiceInPan.get(), .swirl = juiceSwirlInPan.get(), .level = surface}, kJuiceTilt,
             [this] { sauceBottle->EnableDrag(true); });
    } else if (name == "Sauce") {
        Pour(held, {.layer = sauce.get()}, pourValues.tilt, [this] { vinegarBottle->EnableDrag(true); });
    } else if (name == "Vinegar") {
        // The swirl is put away once more here; it never grows in this pour.
        Pour(held, {.layer = vinegar.get(), .swirl = juiceSwirlInPan.get(), .growSwirl = false}, pourValues.tilt,
             [this] { ShowSpicePanel(); });
    } else if (name == "Chilli") {
        AddSpice(held, chilliSound, chilli.get(), false);
    } else if (name == "Ginger") {
        AddSpice(held, garlicSound, ginger.get(), false);
    } else if (name == "Garlic") {
        // The garlic alone carries the last flag. The gravy follows from this name and not from a
        // count of spices used, so garlic has to be the final child on the panel.
        AddSpice(held, garlicSound, garlic.get(), true);
    } else if (name == "Chicken Plate") {
        ChickenIntoPan(held);
    }
}

// ---- the spices

Transform* ChickenCookingScene::NextOnPanel() const {
    // A spice leaves the panel when it is picked up and never comes back once used.
    Transform* panel = gingerNgarlic->transform();
    // Child order is therefore the order of offering: with Chilli, Ginger and Garlic on the panel,
    // Ginger is at index 0 once Chilli has left.
    return panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
}

void ChickenCookingScene::ShowSpicePanel() {
    if (sfx) sfx->PlaySoundEffect(itemInSound, kPanelSoundDelay);
    // The slide starts at 0.5 s and takes 0.75 s, so it settles at 1.25 s. The callback below
    // fires at 1 s, but it passes the hint a further delay of 1.5 s.
    Tween::MoveLocalX(gingerNgarlic.get(), 0, kPanelTime).SetDelay(kPanelDelay).SetEase(engine::Ease::OutBack);
    Tween::DelayedCall(this, kPanelHintAfter, [this] {
        if (Transform* first = NextOnPanel()) HintToPan(first, kFirstSpiceHintFrom, kSpiceHintTo, kSpiceHintDelay);
    });
}

// Swaps the held spice for its picture in the pan, then schedules what comes next: the gravy after
// 0.75 s for the last spice, otherwise the next spice after 0.5 s.
void ChickenCookingScene::AddSpice(Item* spice, const engine::AudioClip& sound, GameObject* inPan, bool last) {
    isAddingIng = false;
    spice->EnableDrag(false);
    if (sfx) sfx->PlaySoundEffect(sound);
    spice->gameObject()->SetActive(false);
    inPan->SetActive(true);
    if (last) {
        Invoke("MakeGravy", kGravyDelay);
    } else {
        // The panel is read when this call fires, not now, so the next spice is whichever one is
        // first at that moment.
        Tween::DelayedCall(this, kNextSpiceDelay, [this] { NextSpice(); });
    }
}

void ChickenCookingScene::NextSpice() {
    Transform* next = NextOnPanel();
    // This runs only after a spice that was not the last, so an empty panel is a scene error.
    // Nothing more is offered from here.
    if (!next) {
        engine::Log::Error(engine::Str("ChickenCookingScene on \"", gameObject()->Path(), "\": the panel \"",
                                       gingerNgarlic->Path(), "\" has no spice left to offer"));
        return;
    }
    if (auto* item = next->gameObject()->GetComponent<Item>()) item->EnableDrag(true);
    HintToPan(next, kSpiceHintFrom, kSpiceHintTo, kSpiceHintDelay);
}

// ---- the gravy

void ChickenCookingScene::MakeGravy() {
    // Only the juice layer is put away here. The sauce, vinegar and spice pictures are not touched
    // by this step.
    juiceInPan->SetActive(false);
    gravyInPan->SetActive(true);
    StartHeating();
}

void ChickenCookingScene::EnableChickenPlate() {
    // The plate slides in with the same timing as the spice panel. The blocker and the plate's
    // drag are released with the hint call at 1 s, a quarter of a second before the slide ends at
    // 1.25 s.
    if (sfx) sfx->PlaySoundEffect(itemInSound, kPanelSoundDelay);
    Tween::MoveLocalX(chickenPlate->gameObject(), 0, kPanelTime).SetDelay(kPanelDelay).SetEase(engine::Ease::OutBack);
    Tween::DelayedCall(this, kPanelHintAfter, [this] {
        HintToPan(chickenPlate->transform(), kChickenHintFrom, kPanHintTo, kPlateHintDelay);
        blocker->SetActive(false);
        chickenPlate->EnableDrag(true);
    });
}

// ---- the chicken in the gravy

void ChickenCookingScene::StartFrying() {
    PanFryingStation::StartFrying();
    // The fade lasts the whole frying time, so the gravy reaches zero alpha as that time runs out.
    Tween::Alpha(gravyInPan.get(), 0, fryingValues.fryTime);
}

}  // namespace game
