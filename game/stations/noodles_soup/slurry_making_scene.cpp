/*
 * Runs the small panel where flour and then water go into a bowl and the mix is stirred. Start
 * offers the flour; a dropped prop comes in through ItemOnTriggerEnter, which picks the step by
 * the held object's name. Each pour ends by sending its prop off the stage and bringing in the
 * next one: flour, jug, spoon. isAddingIng guards both pours, and canMix stays unset by this code
 * until the spoon has arrived. The stirring itself is left to MixingScene, and DoneMixing hands
 * control back to the soup scene.
 */
#include "game/stations/noodles_soup/slurry_making_scene.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/stage.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"
#include "game/stations/common/station_scene.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kSlide = 0.75f;
// Hint offsets in world units: the first is added to the offered prop's position, the second to
// the bowl's.
constexpr Vec3 kHintFrom{-0.5f, -0.5f, 0};
constexpr Vec3 kHintTo{-0.5f, 0, 0};
constexpr float kHintDelay = 0.5f;
constexpr float kFlyTime = 0.5f;
}  // namespace

void SlurryMakingScene::Describe(engine::TypeInfo<SlurryMakingScene>& t) {
    t.Base<MixingScene>();
    for (const char* f : {"bowl", "mixture", "spatulla", "spatullaImage", "progressBar", "progressBarFiller",
                          "progressBarFillerItem", "sfx"})
        t.Require(f);
    t.Required("flourInBowl", &SlurryMakingScene::flourInBowl);
    t.Required("waterInBowl", &SlurryMakingScene::waterInBowl);
    t.Required("flour", &SlurryMakingScene::flour);
    t.Required("waterJug", &SlurryMakingScene::waterJug);
    t.Required("bg", &SlurryMakingScene::bg);
    t.Required("soupMaking", &SlurryMakingScene::soupMaking);
    t.Required("slurryFinal", &SlurryMakingScene::slurryFinal);
    t.Field("itemInSound", &SlurryMakingScene::itemInSound);
    t.Field("itemOutSound", &SlurryMakingScene::itemOutSound);
    t.Field("flourSound", &SlurryMakingScene::flourSound);
    t.Field("waterPourSound", &SlurryMakingScene::waterPourSound);
    // PourWater passes this name to Invoke as a string, so the two must be renamed together.
    t.Method("ShowSpoon", &SlurryMakingScene::ShowSpoon);
}
ENGINE_REGISTER(SlurryMakingScene)

SlurryMakingScene::SlurryMakingScene() : MixingScene(ValuesOf(Stirrer::Slurry)) {}

void SlurryMakingScene::Start() {
    // Not the stirring start: the panel begins with the flour, and the spoon comes last.
    ShowItem(flour.get());
    // MixingScene::Start is not run, so the offset is set here. The two hundreds cancel: an offset
    // of 0.5 gives half of kBarLength.
    progressOffset = stirValues.offset * 100 * kBarLength / 100;
}

// The argument is ignored, so pausing and resuming do the same. A prop with canDrag off is left
// alone, which keeps a pour in progress from being disturbed.
void SlurryMakingScene::OnApplicationPause(bool) {
    if (selectedItem && selectedItem->canDrag) selectedItem->Reset();
}

void SlurryMakingScene::ShowItem(GameObject* what) {
    engine::Ref<GameObject> item = what;
    sfx->PlaySoundEffect(itemInSound);
    // The completion holds its own Ref and tests it, because the prop may be gone by the time the
    // slide ends.
    Tween::MoveLocalX(what, kOfferX, kSlide).SetDelay(0.15f).SetEase(Ease::OutBack).OwnedBy(this).OnComplete([this, item] {
        if (!item) return;
        auto* prop = item->GetComponent<Item>();
        if (!prop) {
            Log::Error(Str("SlurryMakingScene on \"", gameObject()->Path(), "\": \"", item->Path(), "\" has no Item"));
            return;
        }
        // Dragging is enabled only after the slide, and the start position is reset while the prop
        // stands at kOfferX, not at its place off the stage.
        prop->SetSceneManager(gameObject());
        prop->EnableDrag(true);
        prop->ResetStartPosition();
        const Vec3 at = item->transform()->position();
        help->transform()->SetPosition(at);
        const Vec3 end = bowl->position() + kHintTo;
        help->ShowHelp(at + kHintFrom, Vec3(end.x, end.y, bowl->position().z), kHintDelay, false);
    });
}

void SlurryMakingScene::SendAway(GameObject* what, float delay, std::function<void()> gone) {
    const float x = engine::Stage::OffStagePosition(what->transform(), engine::Stage::Edge::Right).x;
    auto t = Tween::MoveLocalX(what, x, kSlide).SetEase(Ease::InBack).SetDelay(delay).OwnedBy(this);
    // An empty std::function must not be called, so the completion is attached only when the
    // caller gave one.
    if (gone) t.OnComplete(std::move(gone));
}

void SlurryMakingScene::ResetProps() {
    showHelp = false;
    help->StopHelp();
    if (selectedItem) selectedItem->EnableDrag(false);
}

void SlurryMakingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    const std::string held = selectedItem ? selectedItem->gameObject()->name() : "";
    if (held == "Water Jug") {
        ResetProps();
        PourWater();
    } else if (held == "Flour") {
        ResetProps();
        PutFlour();
    } else if (held == "Spoon") {
        // The spoon skips ResetProps: stirring needs it to stay draggable.
        showHelp = false;
        MixingScene::ItemOnTriggerEnter(interactWith);
    }
}

void SlurryMakingScene::PutFlour() {
    // A second drop during the pour is ignored; the flag clears in the pour's completion.
    if (isAddingIng) return;
    isAddingIng = true;
    flour->transform()->SetAnchoredPosition({kFlourPourPosition.x, kFlourPourPosition.y});
    StationScene::PourValues v;
    v.tilt = 112;
    v.fullLevel = 30;
    v.soundDelay = 0.7f;
    v.voiceOverAtHome = true;
    v.resetAfter = false;
    StationScene::PourJug(this, sfx.get(), flour->GetComponent<Item>(), flourInBowl.get(), flourSound, {}, v, [this] {
        sfx->PlaySoundEffect(itemOutSound, 0.7f);
        // The jug waits until the flour is gone: 0.25 s delay plus 0.75 s slide. It then needs
        // 0.15 + 0.75 s to come in, so it can be dragged about 1.9 s after the pour ends.
        SendAway(flour.get(), 0.25f, [this] { ShowItem(waterJug.get()); });
        isAddingIng = false;
    });
}

void SlurryMakingScene::PourWater() {
    if (isAddingIng) return;
    isAddingIng = true;
    waterJug->transform()->SetAnchoredPosition({kJugPourPosition.x, kJugPourPosition.y});
    StationScene::PourValues v;
    v.grows = true;
    v.voiceOverAtHome = true;
    v.resetAfter = false;
    StationScene::PourJug(this, sfx.get(), waterJug->GetComponent<Item>(), waterInBowl.get(), waterPourSound, {}, v,
                          [this] {
                              sfx->PlaySoundEffect(itemOutSound, 0.7f);
                              SendAway(waterJug.get(), 0.25f);
                              // The jug's exit lasts 0.25 + 0.75 = 1 s, so the spoon starts in 0.1
                              // s before the jug has finished leaving.
                              Invoke("ShowSpoon", 0.9f);
                              isAddingIng = false;
                          });
}

void SlurryMakingScene::ShowSpoon() {
    sfx->PlaySoundEffect(itemInSound);
    Tween::MoveLocalX(spatulla->gameObject(), kSpoonX, kSlide).SetEase(Ease::OutBack).OwnedBy(this).OnComplete([this] {
        auto* tool = spatulla->gameObject()->GetComponent<Item>();
        if (!tool) {
            Log::Error(Str("SlurryMakingScene on \"", gameObject()->Path(), "\": the spoon has no Item"));
            return;
        }
        tool->SetSceneManager(gameObject());
        tool->EnableDrag(true);
        tool->ResetStartPosition();
        // Both sprites become the in-bowl one, so taking or releasing the spoon does not bring
        // back another picture.
        tool->origionalSprite = spatullaInBowl;
        tool->holdSprite = spatullaInBowl;
        spatullaImage->sprite = spatullaInBowl;
        progressBar->SetActive(true);
        canMix = true;
        ShowStirHint();
    });
}

void SlurryMakingScene::DoneMixing() {
    bg->SetActive(false);
    progressBar->SetActive(false);
    help->StopHelp();
    Tween::Move(bowl->gameObject(), slurryFinal->transform()->position(), kFlyTime)
        .SetEase(Ease::OutSine)
        .OwnedBy(this)
        .OnComplete([this] {
            // The order matters where slurryFinal is the soup scene's slurryBowl:
            // SoupMakingScene::OnEnable returns early unless that bowl is already active. This
            // panel switches itself off last.
            slurryFinal->SetActive(true);
            soupMaking->SetActive(true);
            gameObject()->SetActive(false);
        });
}

}  // namespace game
