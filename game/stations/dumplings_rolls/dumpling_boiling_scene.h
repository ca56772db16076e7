#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Item;
class Wiggle;

// The third dumpling station: the stove goes on, the jug fills the pot, the steamer with the
// dumplings goes on top and jiggles while the water boils, until the stove goes off.
class DumplingBoilingScene : public StationScene {
    ENGINE_COMPONENT(DumplingBoilingScene)

public:
    // Where the jug stands over the pot while it pours (on the canvas), and how far it tips.
    static constexpr engine::Vec3 kPourPosition{157, 115, 0};
    static constexpr float kPourTilt = 70;
    static constexpr float kTiltTime = 0.75f;
    static constexpr float kFullLevel = 38;
    static constexpr float kPourDelay = 0.9f;
    static constexpr float kFillTime = 3.5f;
    static constexpr float kBoilDelay = 1.5f;
    static constexpr engine::Vec3 kSteamerHintFrom{-0.4f, -0.3f, 0};
    static constexpr engine::Vec3 kSteamerHintTo{-0.5f, 0.15f, 0};

    engine::Ref<engine::GameObject> pot;  // its mask clips the water until the pot is full
    engine::Ref<engine::GameObject> waterInPot;
    engine::Ref<engine::GameObject> steamerInPot;
    engine::Ref<engine::GameObject> steamerLid;
    engine::Ref<Item> waterJug;
    engine::Ref<Item> steamer;
    engine::Sprite emptyJugSprite;  // what the jug shows once it has poured
    engine::AudioClip waterPourSound;
    engine::AudioClip placeSound;

    DumplingBoilingScene();

    void PowerButtonClicked() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void TurnOffMachine() override;

private:
    void PourWater();
    void EnableSteamer();
    void PutSteamerInPot();
    void BoilDumpling();
    Wiggle* SteamerWiggle();
};

}  // namespace game
