#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The first tea station: the stove goes on, the jug pours water into the pan, the water boils
// until the stove goes off, and the next button leads on to the tea pot.
class BoilingWaterScene : public StationScene {
    ENGINE_COMPONENT(BoilingWaterScene)

public:
    // Where the jug stands over the pan while it pours, and how far it tips.
    static constexpr engine::Vec3 kPourPosition{80, 184, 0};
    static constexpr float kPourTilt = 70;
    static constexpr float kTiltTime = 0.75f;
    // The water's local Y once the pan is full.
    static constexpr float kFullLevel = 40;
    static constexpr float kPourDelay = 0.9f;
    static constexpr float kFillTime = 3.5f;
    static constexpr float kBoilDelay = 1;

    engine::Ref<engine::Transform> saucePan;
    engine::Ref<engine::GameObject> water;
    engine::Ref<Item> waterJug;
    engine::Sprite emptyJugSprite;  // the jug once it has poured; none keeps it full
    engine::AudioClip waterPourSound;

    BoilingWaterScene();

    void PowerButtonClicked() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;

private:
    void PourWater();
    void BoilWater();
};

}  // namespace game
