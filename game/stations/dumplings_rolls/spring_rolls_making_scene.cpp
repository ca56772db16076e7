/*
 * Supplies a wrapping station with its rice-paper props and adds the step between filling and
 * serving, a tap that rolls the sheet up. PlateClicked plays the roll-up frames, their end leads
 * to EnableRollDrag, which offers the roll, and PieceServed puts the flat picture back for the
 * next round.
 */
#include "game/stations/dumplings_rolls/spring_rolls_making_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Tween;

void SpringRollsMakingScene::Describe(engine::TypeInfo<SpringRollsMakingScene>& t) {
    t.Base<WrappingStation>();
    t.Required("plate", &SpringRollsMakingScene::plate);
    t.Required("paperInPlate", &SpringRollsMakingScene::paperInPlate);
    t.Required("minceInPlate", &SpringRollsMakingScene::minceInPlate);
    t.Required("rollInPlate", &SpringRollsMakingScene::rollInPlate);
    t.Required("rollAnimSprites", &SpringRollsMakingScene::rollAnimSprites);
    t.Required("paperSprite", &SpringRollsMakingScene::paperSprite);
    t.Required("rollsPlate", &SpringRollsMakingScene::rollsPlate);
    t.Required("papers", &SpringRollsMakingScene::papers);
    CountAs(t, "rollsCount");
    t.Method("PlateClicked", &SpringRollsMakingScene::PlateClicked);
}
ENGINE_REGISTER(SpringRollsMakingScene)

SpringRollsMakingScene::SpringRollsMakingScene() {
    handOffValues.nextScene = SceneNames::kSpringRollsFrying;
}

WrappingStation::Parts SpringRollsMakingScene::Wrapping() const {
    // The values are matched to Parts by position, so their order must follow its declaration.
    // paperInPlate is dereferenced here and must be set by then.
    return {papers.get(), plate.get(), paperInPlate->gameObject(), minceInPlate.get(), rollInPlate.get(),
            rollsPlate.get(), "Paper", "Roll"};
}

void SpringRollsMakingScene::PlateClicked() {
    CloseBoard();
    // Six pictures at 4 frames a second would take 1.5 s, the figure rollUpTime() gives. The
    // single loop lets the animation end, and the roll is offered from that end.
    Tween::SpriteFrames(paperInPlate.get(), rollAnimSprites, kRollFramesPerSecond)
        .SetLoops(1)
        .OwnedBy(this)
        .OnComplete([this] { EnableRollDrag(); });
}

void SpringRollsMakingScene::EnableRollDrag() {
    paperInPlate->gameObject()->SetActive(false);
    sfx->PlayVoiceOver();
    OfferPiece();
}

void SpringRollsMakingScene::PieceServed() {
    // Flat again for the next sheet.
    paperInPlate->sprite = paperSprite;
}

}  // namespace game
