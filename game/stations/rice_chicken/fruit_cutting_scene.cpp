/*
 * Takes a fruit from the hand to its cut picture: touching the board places it, touching the
 * dotted line cuts it. selectedFruit links the steps; it is null until a fruit is placed, then
 * points to the whole picture and at the end to the sliced one. Control passes by a delayed call
 * from PlaceFruit to EnableKnife and by a tween callback from Cut to ShowCut, which brings the
 * next button. The whole and sliced pictures are both found by the fruit's object name, so all
 * three have to share it.
 */
#include "game/stations/rice_chicken/fruit_cutting_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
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
using engine::Vec3;

namespace {
constexpr float kFruitGrowTime = 0.25f;
constexpr float kFruitGrowFrom = 0.8f;
constexpr float kLineGrowTime = 0.35f;
constexpr float kEnableKnifeDelay = 0.25f;
constexpr int kKnifeSiblingIndex = 2;
constexpr float kLift = 50;
constexpr float kLiftTime = 0.25f;
constexpr float kLiftTilt = -8;
// The stroke waits until the 0.25 s lift is over, so the two rotations of the knife do not
// overlap. It ends at 0.35 + 1 = 1.35 s.
constexpr float kCutDelay = 0.35f;
constexpr float kCutTilt = 48;
constexpr float kCutMoveTime = 1;
constexpr float kNextButtonDelay = 1;
}  // namespace

void FruitCuttingScene::Describe(engine::TypeInfo<FruitCuttingScene>& t) {
    t.Base<StationScene>();
    t.Required("choppinBoard", &FruitCuttingScene::choppinBoard);
    t.Required("fruitsOnBoard", &FruitCuttingScene::fruitsOnBoard);
    t.Required("slicedFruitsOnBoard", &FruitCuttingScene::slicedFruitsOnBoard);
    t.Required("knife", &FruitCuttingScene::knife);
    t.Field("placeSound", &FruitCuttingScene::placeSound);
    t.Field("cuttingSound", &FruitCuttingScene::cuttingSound);
    t.Method("EnableKnife", &FruitCuttingScene::EnableKnife);
}
ENGINE_REGISTER(FruitCuttingScene)

FruitCuttingScene::FruitCuttingScene() {
    startValues.wirePowerButton = false;
    handOffValues.nextScene = SceneNames::kJuiceMaking;
    handOffValues.form = Form::Animate;
}

void FruitCuttingScene::Start() {
    StationScene::Start();
    // The hand waits over the fruit as the scene is laid out; the first hint starts there.
    fruitHelpPos = help->transform()->position();
    showHelp = true;
    // The start offset is empty because fruitHelpPos is already the hand's own position.
    ShowHelp(fruitHelpPos, choppinBoard.get(), {}, kBoardHintOffset);
}

void FruitCuttingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    if (!interactWith || !selectedItem) return;
    const std::string& name = interactWith->name();
    if (name == "Chopping board") {
        // The line is a target only once a fruit lies on the board, because Cut works in the space
        // of selectedFruit.
        PlaceFruit();
    } else if (name == "Dotted Line" && selectedFruit) {
        Cut(interactWith);
    }
}

void FruitCuttingScene::PlaceFruit() {
    Item* fruit = selectedItem.get();
    const std::string& name = fruit->gameObject()->name();
    // Both lookups come before any change, so a failure leaves the fruit active and selectedFruit
    // as it was.
    Transform* onBoard = fruitsOnBoard->Find(name);
    Transform* line = onBoard ? onBoard->Find("Dotted Line") : nullptr;
    if (!line) {
        // The fruit stays in the hand and goes back: nothing to cut it on.
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": `fruitsOnBoard` \"",
                       fruitsOnBoard->gameObject()->Path(), "\" has no picture \"", name, "\"",
                       onBoard ? " with a child \"Dotted Line\"" : "", " for the fruit put on the board"));
        return;
    }
    fruit->gameObject()->SetActive(false);
    if (sfx) sfx->PlaySoundEffect(placeSound);
    selectedFruit = onBoard;
    onBoard->gameObject()->SetActive(true);
    const float s = kFruitGrowFrom;
    // The picture grows from 0.8 to full size, passing it slightly because of the OutBack easing.
    // It is done at 0.25 s, the moment EnableKnife is due, while the line keeps growing until 0.35
    // s.
    Tween::Scale(onBoard->gameObject(), {1, 1, 1}, kFruitGrowTime)
        .SetFrom(Vec3{s, s, s})
        .SetEase(engine::Ease::OutBack);
    Tween::ScaleY(line->gameObject(), 1, kLineGrowTime);
    Invoke("EnableKnife", kEnableKnifeDelay);
    ResetProps();
}

void FruitCuttingScene::EnableKnife() {
    knife->EnableDrag(true);
    ShowHelp(knife->transform()->position(), selectedFruit.get(), kKnifeHintFromOffset, kKnifeHintToOffset);
}

void FruitCuttingScene::Cut(GameObject* line) {
    line->SetActive(false);
    Transform* k = knife->transform();
    GameObject* go = knife->gameObject();
    const Vec3 at = line->transform()->localPosition();
    // The knife joins the fruit picture so that it shares the line's space. The line's local
    // position and the knife offsets can then simply be added.
    k->SetParent(selectedFruit.get());
    k->SetSiblingIndex(kKnifeSiblingIndex);
    // For a line at (0, 100) the knife is set at (38, 65), lifts to y 115 and ends the stroke at
    // (52, -165).
    k->SetLocalPosition(at + kKnifeOnLine);
    Tween::MoveLocalY(go, at.y + kKnifeOnLine.y + kLift, kLiftTime);
    Tween::RotateZ(go, kLiftTilt, kLiftTime);
    Tween::RotateZ(go, kCutTilt, kCutMoveTime).SetDelay(kCutDelay);
    // Of the four tweens this one finishes last, together with the tilt, so it carries the
    // callback that shows the cut.
    Tween::MoveLocal(go, at + kKnifeCutEnd, kCutMoveTime)
        .SetDelay(kCutDelay)
        .OwnedBy(this)
        .OnComplete([this] { ShowCut(); });
    if (sfx) sfx->PlaySoundEffect(cuttingSound, kCuttingSoundDelay);
    ResetProps();
}

void FruitCuttingScene::ShowCut() {
    // The knife still hangs under the whole fruit, so it is reset before that picture is hidden,
    // not after.
    knife->Reset();
    const std::string name = selectedFruit->gameObject()->name();
    selectedFruit->gameObject()->SetActive(false);
    // If there is no sliced picture, selectedFruit stays on the hidden whole one, and fruitOnBoard
    // returns that.
    if (Transform* sliced = slicedFruitsOnBoard->Find(name)) {
        selectedFruit = sliced;
        sliced->gameObject()->SetActive(true);
    } else {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": `slicedFruitsOnBoard` \"",
                       slicedFruitsOnBoard->gameObject()->Path(), "\" has no cut picture \"", name, "\""));
    }
    // The way on does not depend on the picture.
    Invoke("ShowNextButton", kNextButtonDelay);
}

}  // namespace game
