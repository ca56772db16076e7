/*
 * Runs the first tea station as a chain in which each step starts the next. The stove's power
 * press offers the jug, the jug's touch starts the pour, and the pour's callback leads to the
 * heating. Two timers then carry it on: one arms the stove for switching off, the other brings the
 * next button. Nothing polls for progress, so a callback that does not fire stops the station at
 * that step.
 */
#include "game/stations/tea/boiling_water_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/stations/common/pour.h"
#include "game/stations/common/progress_bar.h"
#include "game/stations/common/stove.h"

namespace game {

using engine::GameObject;
using engine::Tween;

namespace {
constexpr StationScene::HintPath kJugToPan{{-0.6f, -0.85f, 0}, {-1, -0.25f, 0}, 1.5f};
constexpr float kBoilDelay = 1;
constexpr float kBarTime = 8;
// Counted from the same moment as the bar, so the stove is armed 9 - 8 = 1 s after the bar's time
// is up. Keep it above kBarTime, or DoneBoiling hides a bar that is still running.
constexpr float kDoneAfter = 9;
constexpr float kNextButtonAfter = 2.05f;
}  // namespace

void BoilingWaterScene::Describe(engine::TypeInfo<BoilingWaterScene>& t) {
    t.Base<StationScene>();
    RequireFrame(t);
    t.Required("saucePan", &BoilingWaterScene::saucePan);
    t.Required("stove", &BoilingWaterScene::stove);
    t.Required("water", &BoilingWaterScene::water);
    t.Required("waterJug", &BoilingWaterScene::waterJug);
    t.Required("progressBar", &BoilingWaterScene::progressBar);
    t.Required("emptyJugSprite", &BoilingWaterScene::emptyJugSprite);
    t.Required("waterPourSound", &BoilingWaterScene::waterPourSound);
}
ENGINE_REGISTER(BoilingWaterScene)

BoilingWaterScene::BoilingWaterScene() {
    showHelp = true;
    handOffValues = {SceneNames::kTeaMaking, Form::AnimateVoiceOver};
}

// 1. Waiting for power.
void BoilingWaterScene::Start() {
    StationScene::Start();
    stove->Use(*sfx, *help);
    stove->WaitForPower(this, [this] { PowerButtonClicked(); });
    Listen(waterJug);
}

// 2. The stove on; the jug may go to the pan.
void BoilingWaterScene::PowerButtonClicked() {
    stove->SwitchOn();
    showHelp = true;
    Offer(waterJug, saucePan, kJugToPan);
}

// 4. Whatever the jug touched, it may only touch the pan.
void BoilingWaterScene::ItemOnTriggerEnter(Item* held, GameObject*) {
    if (held != waterJug.get()) return;
    ResetProps();
    PourWater();
}

// 5-7. Once a visit: the pan is full after the first pour.
void BoilingWaterScene::PourWater() {
    // ResetProps has already run for a repeated touch; only the pour itself is held back here.
    if (isAddingIng) return;
    isAddingIng = true;
    engine::Transform* jug = waterJug->transform();
    // The parent has to be set first: kPourPosition is local to the pan and would otherwise be
    // read in the space of the jug's old parent.
    jug->SetParent(saucePan.get(), true);
    jug->SetLocalPosition(kPourPosition);
    // Home again, still locked: the stove is all that is left to touch.
    Pour{.sound = waterPourSound, .emptySprite = emptyJugSprite}.Run(*this, *sfx, *waterJug, *water, [this] {
        Tween::DelayedCall(this, kBoilDelay, [this] { BoilWater(); });
    });
}

// 8.
void BoilingWaterScene::BoilWater() {
    stove->Heat();
    progressBar->Run(kBarTime);
    Tween::DelayedCall(this, kDoneAfter, [this] { DoneBoiling(); });
}

// 9.
void BoilingWaterScene::DoneBoiling() {
    // The stove gets its switch-off callback only now, 1 + 9 = 10 s after the pour has called
    // back.
    stove->Arm(this, [this] { TurnOffMachine(); });
    progressBar->Hide();
}

// 10-11.
void BoilingWaterScene::TurnOffMachine() {
    stove->SwitchOff();
    Tween::DelayedCall(this, kNextButtonAfter, [this] { ShowNextButton(); });
}

}  // namespace game
