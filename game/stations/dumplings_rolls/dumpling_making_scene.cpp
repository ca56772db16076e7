#include "game/stations/dumplings_rolls/dumpling_making_scene.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Tween;

void DumplingMakingScene::Describe(engine::TypeInfo<DumplingMakingScene>& t) {
    t.Base<StationScene>();
    t.Require("blocker");
    t.Require("sfx");
    t.Required("press", &DumplingMakingScene::press);
    t.Required("breadInPress", &DumplingMakingScene::breadInPress);
    t.Required("minceInPress", &DumplingMakingScene::minceInPress);
    t.Required("dumplingInPress", &DumplingMakingScene::dumplingInPress);
    t.Required("pressImage", &DumplingMakingScene::pressImage);
    t.Field("pressOpenSprite", &DumplingMakingScene::pressOpenSprite);
    t.Field("pressClosedSprite", &DumplingMakingScene::pressClosedSprite);
    t.Required("spoon", &DumplingMakingScene::spoon);
    t.Required("steamer", &DumplingMakingScene::steamer);
    t.Required("breads", &DumplingMakingScene::breads);
    t.Field("placeSound", &DumplingMakingScene::placeSound);
    t.Field("minceSound", &DumplingMakingScene::minceSound);
    t.Field("pressCloseSound", &DumplingMakingScene::pressCloseSound);
    t.Field("pressOpenSound", &DumplingMakingScene::pressOpenSound);
    t.Field("dumplingPlaceSound", &DumplingMakingScene::dumplingPlaceSound);
    t.Field("dumplingCount", &DumplingMakingScene::dumplingCount);
    t.Field("pressBusy", &DumplingMakingScene::pressBusy);
    t.Method("PressClicked", &DumplingMakingScene::PressClicked);
}
ENGINE_REGISTER(DumplingMakingScene)

DumplingMakingScene::DumplingMakingScene() {
    showHelp = true;
    startValues.findSfx = false;
    startValues.wirePowerButton = false;
    handlerValues.blocker = true;
    handOffValues.nextScene = SceneNames::kDumplingBoiling;
    handOffValues.form = Form::AnimateVoiceOver;
    handOffValues.showAdOnLoad = true;
    handOffValues.resetSelectedItem = true;
}

void DumplingMakingScene::Start() {
    StationScene::Start();
    EnableBreads();
}

engine::Button* DumplingMakingScene::PressButton() {
    auto* button = press->gameObject()->GetComponent<engine::Button>();
    if (!button)
        Log::Error(Str("DumplingMakingScene on \"", gameObject()->Path(), "\": the press \"",
                       press->gameObject()->Path(), "\" has no Button"));
    return button;
}

// ---- a wrapper

void DumplingMakingScene::EnableBreads() {
    pressBusy = false;
    blocker->SetActive(false);
    showHelp = true;
    // A wrapper being held has left the stack, so the last child is always one still lying there.
    if (breads->childCount() == 0) {
        Log::Error(Str("DumplingMakingScene on \"", gameObject()->Path(), "\": the stack of wrappers \"",
                       breads->gameObject()->Path(), "\" is empty"));
        return;
    }
    engine::Transform* top = breads->GetChild(breads->childCount() - 1);
    ShowHelp(top->position(), press.get(), kHintFromOffset, kHintToOffset);
}

void DumplingMakingScene::ItemOnTriggerEnter(GameObject*) {
    if (!selectedItem) return;
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Bread") {
        PutBread();
    } else if (held == "Spoon") {
        ResetProps();
        PutMince();
    } else if (held == "Dumpling") {
        ResetProps();
        PutDumpling();
    }
}

void DumplingMakingScene::PutBread() {
    // One wrapper at a time: a second one touching the press while a dumpling is under way
    // would be lost, and three wrappers would not make three dumplings.
    if (pressBusy) return;
    pressBusy = true;
    engine::Destroy(selectedItem->gameObject());
    sfx->PlaySoundEffect(placeSound);
    sfx->PlayVoiceOver();
    breadInPress->SetActive(true);
    EnableSpoon();
}

void DumplingMakingScene::EnableSpoon() {
    spoon->EnableDrag(true);
    ShowHelp(spoon->transform()->position(), press.get(), kHintFromOffset, kHintToOffset);
}

// ---- the filling and the press

void DumplingMakingScene::PutMince() {
    sfx->PlaySoundEffect(minceSound);
    sfx->PlayVoiceOver();
    minceInPress->SetActive(true);
    spoon->Reset();
    EnablePress();
}

void DumplingMakingScene::EnablePress() {
    if (engine::Button* button = PressButton()) button->SetEnabled(true);
    help->transform()->SetPosition(press->position() + kHintFromOffset);
    help->ShowBlinkHelp(0.5f);
}

void DumplingMakingScene::PressClicked() {
    help->StopHelp();
    sfx->PlaySoundEffect(pressCloseSound);
    breadInPress->SetActive(false);
    minceInPress->SetActive(false);
    if (engine::Button* button = PressButton()) button->SetEnabled(false);
    pressImage->sprite = pressClosedSprite;
    Tween::DelayedCall(this, kPressClosed, [this] { OpenPress(); });
}

void DumplingMakingScene::OpenPress() {
    pressImage->sprite = pressOpenSprite;
    sfx->PlaySoundEffect(pressOpenSound);
    sfx->PlayVoiceOver();
    EnableDumpling();
}

// ---- the dumpling

void DumplingMakingScene::EnableDumpling() {
    dumplingInPress->SetActive(true);
    if (auto* item = dumplingInPress->GetComponent<Item>()) {
        item->EnableDrag(true);
    } else {
        Log::Error(Str("DumplingMakingScene on \"", gameObject()->Path(), "\": the dumpling in the press \"",
                       dumplingInPress->Path(), "\" has no Item"));
    }
    showHelp = true;
    ShowHelp(dumplingInPress->transform()->position(), steamer.get(), kHintFromOffset, kHintToOffset);
}

void DumplingMakingScene::PutDumpling() {
    sfx->PlaySoundEffect(dumplingPlaceSound);
    if (dumplingCount < steamer->childCount()) {
        steamer->GetChild(dumplingCount)->gameObject()->SetActive(true);
    } else {
        Log::Error(Str("DumplingMakingScene on \"", gameObject()->Path(), "\": the steamer \"",
                       steamer->gameObject()->Path(), "\" has no place for dumpling ", dumplingCount + 1));
    }
    dumplingInPress->SendMessage("Reset");
    dumplingInPress->SetActive(false);
    ++dumplingCount;
    if (dumplingCount >= kDumplings) {
        Invoke("ShowNextButton", kNextButtonDelay);
    } else {
        EnableBreads();
    }
}

}  // namespace game
