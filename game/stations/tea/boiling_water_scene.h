#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;
class ProgressBar;
class Stove;

// The first tea station: the stove goes on, the jug pours water into the pan, the water boils
// until the stove goes off, and the next button leads on to the tea pot.
class BoilingWaterScene : public StationScene {
    ENGINE_COMPONENT(BoilingWaterScene)

public:
    // Where the jug stands over the pan while it pours.
    static constexpr engine::Vec3 kPourPosition{80, 184, 0};

    engine::Ref<engine::Transform> saucePan;
    engine::Ref<Stove> stove;
    engine::Ref<engine::GameObject> water;
    engine::Ref<Item> waterJug;
    engine::Ref<ProgressBar> progressBar;
    engine::Sprite emptyJugSprite;  // the jug once it has poured
    engine::AudioClip waterPourSound;

    BoilingWaterScene();

    void Start() override;
    void PowerButtonClicked() override;
    void ItemOnTriggerEnter(Item* held, engine::GameObject* interactWith) override;
    void DoneBoiling() override;
    void TurnOffMachine() override;

private:
    void PourWater();
    void BoilWater();
};

}  // namespace game
