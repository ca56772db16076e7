#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// A station that makes three pieces one at a time on a board (the dumpling press, the rolls'
// work plate): a wrapper from the stack onto the board, a spoonful of filling onto it, a tap
// that closes it round the filling, and the piece onto its dish. The station names its parts
// and closes the board its own way; the rounds, the hints and the guards are here.
class WrappingStation : public StationScene {
    ENGINE_COMPONENT(WrappingStation)

public:
    static constexpr int kPieces = 3;
    static constexpr float kNextButtonDelay = 1;
    static constexpr engine::Vec3 kHintFromOffset{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.5f, 0, 0};

    engine::Ref<Item> spoon;  // the filling; draggable once a wrapper is on the board
    engine::AudioClip placeSound;
    engine::AudioClip minceSound;
    engine::AudioClip dumplingPlaceSound;

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;

    int made() const { return pieceCount; }
    // From the moment a wrapper goes on until the next wrapper is wanted.
    bool boardInUse() const { return boardBusy; }

protected:
    WrappingStation();

    // What the station calls its parts; read at each step, since the scene sets them.
    struct Parts {
        engine::Transform* stack = nullptr;      // the wrappers, each an Item named `wrapperName`
        engine::Transform* board = nullptr;      // carries the button that closes it
        engine::GameObject* wrapperOn = nullptr;  // shown on the board
        engine::GameObject* fillingOn = nullptr;
        engine::GameObject* piece = nullptr;      // the finished piece on the board, an Item
        engine::Transform* dish = nullptr;        // its first three children: the pieces on it
        const char* wrapperName = "";
        const char* pieceName = "";
    };
    virtual Parts Wrapping() const = 0;

    // The tap's common part: no more hint, the filling gone into the wrapper, the button off.
    // The station then closes the board its own way and calls OfferPiece.
    void CloseBoard();
    void OfferPiece();
    // The piece has reached its dish; the board is made ready for the next wrapper.
    virtual void PieceServed() {}

    engine::Button* BoardButton();
    // Registers `count` under the station's own name for the pieces made.
    template <typename T>
    static void CountAs(engine::TypeInfo<T>& t, const char* name) {
        t.Field(name, static_cast<int T::*>(&WrappingStation::pieceCount));
    }

private:
    void EnableWrappers();
    void PutWrapper();
    void EnableSpoon();
    void PutFilling();
    void EnableBoard();
    void PutPiece();

    int pieceCount = 0;
    bool boardBusy = false;
};

}  // namespace game
