/*
 * Gives the shared wrapping rounds their parts and the press's own way of closing. In each round
 * PressClicked first calls CloseBoard, shuts the press and sets a delayed call; OpenPress then
 * shows it open and ends with OfferPiece, which hands the round back to the base.
 */
#include "game/stations/dumplings_rolls/dumpling_making_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Tween;

void DumplingMakingScene::Describe(engine::TypeInfo<DumplingMakingScene>& t) {
    t.Base<WrappingStation>();
    t.Required("press", &DumplingMakingScene::press);
    t.Required("breadInPress", &DumplingMakingScene::breadInPress);
    t.Required("minceInPress", &DumplingMakingScene::minceInPress);
    t.Required("dumplingInPress", &DumplingMakingScene::dumplingInPress);
    t.Required("pressImage", &DumplingMakingScene::pressImage);
    t.Field("pressOpenSprite", &DumplingMakingScene::pressOpenSprite);
    t.Field("pressClosedSprite", &DumplingMakingScene::pressClosedSprite);
    t.Required("steamer", &DumplingMakingScene::steamer);
    t.Required("breads", &DumplingMakingScene::breads);
    t.Field("pressCloseSound", &DumplingMakingScene::pressCloseSound);
    t.Field("pressOpenSound", &DumplingMakingScene::pressOpenSound);
    // The count is private to WrappingStation, so this class cannot bind it as it binds its own
    // fields.
    CountAs(t, "dumplingCount");
    t.Method("PressClicked", &DumplingMakingScene::PressClicked);
}
ENGINE_REGISTER(DumplingMakingScene)

DumplingMakingScene::DumplingMakingScene() {
    handOffValues.nextScene = SceneNames::kDumplingBoiling;
}

WrappingStation::Parts DumplingMakingScene::Wrapping() const {
    // Filled by position, in the order of the fields of Parts. Several neighbours share a type, so
    // swapping breadInPress and minceInPress, for example, would still compile.
    return {breads.get(), press.get(), breadInPress.get(), minceInPress.get(), dumplingInPress.get(),
            steamer.get(), "Bread", "Dumpling"};
}

void DumplingMakingScene::PressClicked() {
    CloseBoard();
    sfx->PlaySoundEffect(pressCloseSound);
    // CloseBoard sees to the filling, but the wrapper is left to this station; still shown, it
    // would lie there when the press opens on the dumpling.
    breadInPress->SetActive(false);
    pressImage->sprite = pressClosedSprite;
    Tween::DelayedCall(this, kPressClosed, [this] { OpenPress(); });
}

void DumplingMakingScene::OpenPress() {
    pressImage->sprite = pressOpenSprite;
    sfx->PlaySoundEffect(pressOpenSound);
    sfx->PlayVoiceOver();
    OfferPiece();
}

}  // namespace game
