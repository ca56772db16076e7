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

// The first station of both noodle dishes: the stove goes on, the jug fills the pot, the noodles
// slide in from their plate and boil while the bar fills, until the stove goes off. The two
// scenes differ only in `nextSceneName`.
class NoodlesBoilingScene : public StationScene {
    ENGINE_COMPONENT(NoodlesBoilingScene)

public:
    // Where the jug stands over the pot while it pours (on the canvas); it tips as the boiling
    // water's does.
    static constexpr engine::Vec3 kPourPosition{157, 115, 0};
    static constexpr float kFullLevel = 52;
    // The jug, home again, slides away off the right of the screen.
    static constexpr float kJugAwayDelay = 0.25f;
    static constexpr float kJugAwayTime = 0.75f;
    static constexpr float kOutSoundDelay = 0.9f;
    static constexpr float kPlateDelay = 0.5f;
    static constexpr engine::Vec3 kPlateHintFrom{-0.6f, -0.5f, 0};
    static constexpr engine::Vec3 kPlateHintTo{-1, -0.25f, 0};
    static constexpr float kPlateHintDelay = 0.5f;
    // Where the plate tips over the pot (on the canvas), and how the noodles slide off it.
    static constexpr engine::Vec3 kTipPosition{100, 30, 0};
    static constexpr float kPlateTilt = 50;
    static constexpr float kPlateTiltTime = 0.65f;
    static constexpr float kSlideTo = -104;
    static constexpr float kSlideTime = 0.25f;
    static constexpr float kBoilDelay = 0.5f;
    static constexpr float kBoilTime = 8;

    engine::Ref<engine::GameObject> pot;  // its mask clips the water until the pot is full
    engine::Ref<engine::GameObject> waterInPot;
    engine::Ref<engine::GameObject> noodlesInPot;
    engine::Ref<engine::GameObject> boiledNoodlesInPot;  // over the raw ones, from alpha 0
    engine::Ref<Item> waterJug;
    engine::Ref<Item> noodles;  // the plate; its third child is the noodles lying on it
    engine::AudioClip itemOutSound;
    engine::AudioClip waterPourSound;
    engine::AudioClip noodlesSound;

    NoodlesBoilingScene();

    void PowerButtonClicked() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    // The full bar: the stove waits to be turned off.
    void DoneBoiling() override;

private:
    void PourWater();
    void JugAway();
    void EnableNoodlesPlate();
    void PutNoodles();
    // The noodles have slid off the plate into the pot; the plate goes home.
    void NoodlesIn();
    void StartBoiling();
};

}  // namespace game
