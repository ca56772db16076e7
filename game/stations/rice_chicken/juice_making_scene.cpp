/*
 * Presses fruit halves one at a time. A drop on the squeezer runs Press, which swaps the half for
 * its picture, raises the juice and turns the squeezer's head; when the turn ends, the picture is
 * flung away and the half is counted. Until the count reaches kHalves the next half is offered,
 * and after that the next button comes. The blocker is raised by Press and lowered by
 * ShowHalfHint, and lastPressed tells the hint which half to point at.
 */
#include "game/stations/rice_chicken/juice_making_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Tween;

namespace {
constexpr float kPressDelay = 0.25f;
constexpr float kSqueezeTime = 3;
constexpr float kHeadTurn = 180;
constexpr float kFlingSoundDelay = 0.2f;
}  // namespace

void JuiceMakingScene::Describe(engine::TypeInfo<JuiceMakingScene>& t) {
    t.Base<StationScene>();
    t.Required("squeezer", &JuiceMakingScene::squeezer);
    t.Required("jugJuice", &JuiceMakingScene::jugJuice);
    t.Required("fruits", &JuiceMakingScene::fruits);
    t.Required("fruitsPcs", &JuiceMakingScene::fruitsPcs);
    t.Require("blocker");
    t.Field("squeezingSound", &JuiceMakingScene::squeezingSound);
    t.Field("itemInSound", &JuiceMakingScene::itemInSound);
    t.Method("EnableNextFruitPcs", &JuiceMakingScene::EnableNextFruitPcs);
}
ENGINE_REGISTER(JuiceMakingScene)

JuiceMakingScene::JuiceMakingScene() {
    showHelp = true;
    startValues.wirePowerButton = false;
    handOffValues.nextScene = SceneNames::kChickenCooking;
    handOffValues.form = Form::Animate;
    handOffValues.showAdOnLoad = true;
}

void JuiceMakingScene::Start() {
    StationScene::Start();
    // Only the first plate under fruits is used. Without one the scene carries on, but
    // ShowHalfHint has nothing to point at.
    if (fruits->childCount() > 0) {
        fruitPlate = fruits->GetChild(0);
    } else {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": `fruits` \"",
                       fruits->gameObject()->Path(), "\" holds no plate of halves"));
    }
    ShowHalfHint();
    if (sfx) sfx->PlaySoundEffect(itemInSound, kItemInSoundDelay);
}

void JuiceMakingScene::ShowHalfHint() {
    // The blocker comes down before the checks, so a missing plate or half costs the hint but does
    // not keep the input blocked.
    blocker->SetActive(false);
    if (!fruitPlate) return;  // named at the start
    // After half "1" the hint points to child 1. With nothing pressed yet, or after "2", it points
    // to child 0, so the halves can be pressed in either order.
    const int which = lastPressed == "1" ? 1 : 0;
    if (which >= fruitPlate->childCount()) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the plate \"",
                       fruitPlate->gameObject()->Path(), "\" has no half at child ", which));
        return;
    }
    ShowHelp(fruitPlate->GetChild(which)->position(), squeezer.get(), kHintFromOffset, kHintToOffset);
}

void JuiceMakingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    help->StopHelp();
    if (interactWith && interactWith->name() == "Squeezer") Press();
}

void JuiceMakingScene::Press() {
    Item* half = selectedItem.get();
    // Only a half still on offer; one already pressed has stopped dragging.
    if (!half || !half->canDrag) return;
    // The name "2" selects the second picture, and every other name selects the first.
    const int piece = half->gameObject()->name() == "2" ? 1 : 0;
    // Checked before the blocker goes up, so this way out leaves the half on offer and the input
    // open.
    if (piece >= fruitsPcs->childCount()) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": `fruitsPcs` \"",
                       fruitsPcs->gameObject()->Path(), "\" has no picture at child ", piece, " for the half \"",
                       half->gameObject()->name(), "\""));
        return;
    }
    help->StopHelp();
    blocker->SetActive(true);
    half->gameObject()->SetActive(false);
    half->Reset();
    // Drag goes off after Reset, so the half ends up refused by the canDrag check above, whatever
    // Reset does to it.
    half->EnableDrag(false);
    lastPressed = half->gameObject()->name();
    // Kept as a Ref and tested again in the callback, because the picture is needed only some
    // seconds later and may be gone by then.
    engine::Ref<GameObject> onSqueezer(fruitsPcs->GetChild(piece)->gameObject());
    onSqueezer->SetActive(true);
    if (sfx) sfx->PlaySoundEffect(squeezingSound, kPressDelay);
    GameObject* juice = jugJuice.get();
    // The target is measured from the present height, so each half adds its own kJuicePerHalf. The
    // rise ends at 0.25 + 3 = 3.25 s, together with the turn of the head.
    Tween::MoveLocalY(juice, juice->transform()->localPosition().y + kJuicePerHalf, kSqueezeTime)
        .SetDelay(kPressDelay);
    Transform* head = squeezer->childCount() > 0 ? squeezer->GetChild(0) : nullptr;
    engine::Ref<Transform> turning(head);
    // Shared by the two ways a press can end, the turn of the head and the plain delay used when
    // there is no head.
    auto squeezed = [this, turning, onSqueezer] {
        // The turn goes to a fixed angle of 180, so the head has to be back at 0 or the next half
        // would see no movement.
        if (turning) turning->SetLocalEulerAngles({0, 0, 0});
        if (onSqueezer) Fling(onSqueezer.get());
        help->StopHelp();
        ++fruitPieceCount;
        // The count is raised before this test, so the half that makes it equal to kHalves is the
        // one that leads to the next button.
        Invoke(fruitPieceCount < kHalves ? "EnableNextFruitPcs" : "ShowNextButton", kAfterFling);
    };
    if (!head) {
        // The juice still comes, and the way on with it.
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the squeezer \"",
                       squeezer->gameObject()->Path(), "\" has no head to turn"));
        // Without a head there is no tween to report the end, so a delayed call runs the same
        // steps.
        Tween::DelayedCall(this, kPressTime, squeezed);
        return;
    }
    Tween::RotateZ(head->gameObject(), kHeadTurn, kSqueezeTime)
        .SetDelay(kPressDelay)
        .SetEase(engine::Ease::InOutSine)
        .OwnedBy(this)
        .OnComplete(squeezed);
}

void JuiceMakingScene::Fling(GameObject* piece) {
    if (auto* body = piece->GetComponent<engine::Rigidbody2D>()) {
        // Torque and force move only a dynamic body, so the type has to change before they are
        // applied.
        body->bodyType = engine::RigidbodyType2D::Dynamic;
        body->AddTorque(kFlingTorque);
        body->AddForce(kFlingForce);
    } else {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the pressed half \"", piece->Path(),
                       "\" has no Rigidbody2D to fling it by"));
    }
    // The drop sound plays even when the piece has no body to fling.
    if (sfx) sfx->PlaySoundEffect(itemDropSound, kFlingSoundDelay);
}

// Gives Invoke a registered name through which ShowHalfHint can be reached after the delay.
void JuiceMakingScene::EnableNextFruitPcs() {
    ShowHalfHint();
}

}  // namespace game
