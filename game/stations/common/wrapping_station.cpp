/*
 * Runs the wrapping loop of a station, one piece at a time, on the parts that Wrapping() hands
 * over. A wrapper dropped on the board uncovers the board's own wrapper and frees the spoon; the
 * spoon adds the filling and enables the board's button. CloseBoard ends that step, and OfferPiece
 * then makes the finished piece draggable to the dish. PutPiece counts it and either starts the
 * next round or calls up the next button. boardBusy spans a round, from the wrapper landing until
 * EnableWrappers clears it.
 */
#include "game/stations/common/wrapping_station.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;

void WrappingStation::Describe(engine::TypeInfo<WrappingStation>& t) {
    t.Base<StationScene>();
    t.Require("blocker");
    t.Require("sfx");
    t.Required("spoon", &WrappingStation::spoon);
    t.Field("placeSound", &WrappingStation::placeSound);
    t.Field("minceSound", &WrappingStation::minceSound);
    t.Field("dumplingPlaceSound", &WrappingStation::dumplingPlaceSound);
    t.Field("boardBusy", &WrappingStation::boardBusy);
}
ENGINE_REGISTER(WrappingStation)

WrappingStation::WrappingStation() {
    showHelp = true;
    // Describe requires sfx to be set in the scene, so the start need not look it up.
    startValues.findSfx = false;
    startValues.wirePowerButton = false;
    handlerValues.blocker = true;
    handOffValues.form = Form::AnimateVoiceOver;
    handOffValues.showAdOnLoad = true;
    handOffValues.resetSelectedItem = true;
}

void WrappingStation::Start() {
    StationScene::Start();
    EnableWrappers();
}

// Returns null after logging when the board has no Button, so callers test the result before using
// it.
engine::Button* WrappingStation::BoardButton() {
    engine::Transform* board = Wrapping().board;
    auto* button = board->gameObject()->GetComponent<engine::Button>();
    if (!button)
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": \"", board->gameObject()->Path(),
                       "\" has no Button to close it"));
    return button;
}

// ---- a wrapper

void WrappingStation::EnableWrappers() {
    const Parts p = Wrapping();
    // Cleared before the stack is checked, so the board is free again even when no wrapper is left
    // to hint at.
    boardBusy = false;
    blocker->SetActive(false);
    showHelp = true;
    // A wrapper being held has left the stack, so the last child is always one still lying there.
    if (p.stack->childCount() == 0) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the stack of wrappers \"",
                       p.stack->gameObject()->Path(), "\" is empty"));
        return;
    }
    engine::Transform* top = p.stack->GetChild(p.stack->childCount() - 1);
    ShowHelp(top->position(), p.board, kHintFromOffset, kHintToOffset);
}

void WrappingStation::ItemOnTriggerEnter(GameObject*) {
    if (!selectedItem) return;
    const Parts p = Wrapping();
    const std::string& held = selectedItem->gameObject()->name();
    if (held == p.wrapperName) {
        // No ResetProps here, unlike the other two branches: PutWrapper may refuse the wrapper,
        // which then stays in the player's hand, still draggable.
        PutWrapper();
    } else if (held == "Spoon") {
        ResetProps();
        PutFilling();
    } else if (held == p.pieceName) {
        ResetProps();
        PutPiece();
    }
}

void WrappingStation::PutWrapper() {
    // One wrapper at a time: a second one touching the board while a piece is under way would
    // be lost, and three wrappers would not make three pieces.
    if (boardBusy) return;
    boardBusy = true;
    // The dragged wrapper is used up, so the stack shrinks by one each round; wrapperOn stands in
    // for it on the board.
    engine::Destroy(selectedItem->gameObject());
    sfx->PlaySoundEffect(placeSound);
    sfx->PlayVoiceOver();
    Wrapping().wrapperOn->SetActive(true);
    EnableSpoon();
}

void WrappingStation::EnableSpoon() {
    spoon->EnableDrag(true);
    ShowHelp(spoon->transform()->position(), Wrapping().board, kHintFromOffset, kHintToOffset);
}

// ---- the filling and the board

void WrappingStation::PutFilling() {
    sfx->PlaySoundEffect(minceSound);
    sfx->PlayVoiceOver();
    Wrapping().fillingOn->SetActive(true);
    spoon->Reset();
    EnableBoard();
}

void WrappingStation::EnableBoard() {
    if (engine::Button* button = BoardButton()) button->SetEnabled(true);
    // The next step is a click, not a drag, so the hand blinks in place at the board instead of
    // tracing a path.
    help->transform()->SetPosition(Wrapping().board->position() + kHintFromOffset);
    help->ShowBlinkHelp(0.5f);
}

void WrappingStation::CloseBoard() {
    help->StopHelp();
    Wrapping().fillingOn->SetActive(false);
    if (engine::Button* button = BoardButton()) button->SetEnabled(false);
}

// ---- the piece

void WrappingStation::OfferPiece() {
    const Parts p = Wrapping();
    p.piece->SetActive(true);
    if (auto* item = p.piece->GetComponent<Item>()) {
        item->EnableDrag(true);
    } else {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the piece on the board \"",
                       p.piece->Path(), "\" has no Item"));
    }
    // ResetProps turned the release hints off when the spoon touched the board; the piece needs
    // them again.
    showHelp = true;
    ShowHelp(p.piece->transform()->position(), p.dish, kHintFromOffset, kHintToOffset);
}

void WrappingStation::PutPiece() {
    const Parts p = Wrapping();
    sfx->PlaySoundEffect(dumplingPlaceSound);
    // pieceCount is still the number of pieces served before this one, which makes it the index of
    // the next free place: the first piece shows child 0, the second child 1.
    if (pieceCount < p.dish->childCount()) {
        p.dish->GetChild(pieceCount)->gameObject()->SetActive(true);
    } else {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": \"", p.dish->gameObject()->Path(),
                       "\" has no place for piece ", pieceCount + 1));
    }
    // OfferPiece shows this same object every round, so it is reset before being hidden.
    p.piece->SendMessage("Reset");
    p.piece->SetActive(false);
    // Runs before the count goes up, so pieceCount here is still the index of the piece just
    // served.
    PieceServed();
    ++pieceCount;
    // With kPieces at 3, the count reaches 1 and 2 and starts new rounds; at 3 the next button is
    // scheduled and no wrapper is offered.
    if (pieceCount >= kPieces) {
        Invoke("ShowNextButton", kNextButtonDelay);
    } else {
        EnableWrappers();
    }
}

}  // namespace game
