#include "game/stations/dumplings_rolls/dumpling_eating_scene.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/reflect/type_info.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;

void DumplingEatingScene::Describe(engine::TypeInfo<DumplingEatingScene>& t) {
    t.Base<EatingStation>();
    t.Require("plate");
    t.Require("eatNow");
    t.Require("sfx");
    t.Required("dumplings", &DumplingEatingScene::dumplings);
    t.Field("dumplingWithSauceImg", &DumplingEatingScene::dumplingWithSauceImg);
    t.Required("soyaSauce", &DumplingEatingScene::soyaSauce);
    t.Required("biteButton", &DumplingEatingScene::biteButton);
    t.Field("dipSound", &DumplingEatingScene::dipSound);
    t.Field("dumplingCount", &DumplingEatingScene::dumplingCount);
}
ENGINE_REGISTER(DumplingEatingScene)

DumplingEatingScene::DumplingEatingScene() {
    showHelp = true;
    startValues.findSfx = false;
    eatingValues = ValuesOf(Eater::DumplingEating);
}

void DumplingEatingScene::Start() {
    // Finished from here on, whether or not a single one is eaten.
    EatingStation::Start();
    HintToTheSauce();
}

void DumplingEatingScene::HintToTheSauce() {
    if (dumplings->childCount() == 0) return;
    ShowHelp(dumplings->GetChild(0)->position(), soyaSauce.get(), kHintFromOffset, kHintToOffset);
}

void DumplingEatingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    // Here what was touched decides, not what is held.
    if (!interactWith || interactWith->name() != "Soya Sauce") return;
    help->StopHelp();
    ApplySauce();
}

void DumplingEatingScene::ApplySauce() {
    // One dip a hold, however often the dish is touched.
    if (isHolding || !selectedItem) return;
    isHolding = true;
    sfx->PlaySoundEffect(dipSound);
    sfx->PlayVoiceOver();
    selectedItem->ResetOriginalSprite(dumplingWithSauceImg);
    // It cannot touch the dish again.
    if (auto* area = selectedItem->gameObject()->GetComponent<engine::BoxCollider2D>()) engine::Destroy(area);
    didApplySauce = true;
    ++dumplingCount;
}

void DumplingEatingScene::ItemReleased(Item*) {
    if (showHelp) help->ShowHelp(1);
    isHolding = false;
    if (!didApplySauce) {
        sfx->PlaySoundEffect(itemDropSound);
        return;
    }
    didApplySauce = false;
    Item* dumpling = selectedItem.get();
    if (!dumpling) return;
    dumpling->EnableDrag(false);
    // Nothing more to do with it but eat it: it no longer hops to be picked.
    dumpling->DoAnimate(false);
    // Back in its place, it now belongs to the plate with what is eaten.
    dumpling->transform()->SetParent(plate.get(), true);
    if (dumplingCount >= kDumplings) {
        showHelp = false;
        help->StopHelp();
        EatDumpling();
    } else {
        HintToTheSauce();
    }
}

void DumplingEatingScene::EatDumpling() {
    eatNow->SetActive(true);
    biteButton->SetActive(true);
    biteButton->transform()->SetAsLastSibling();
}

}  // namespace game
