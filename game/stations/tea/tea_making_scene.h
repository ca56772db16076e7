#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The second tea station: the pan pours its hot water into the tea pot by itself, then the
// player spoons the leaves in and puts the lid on. No stove here.
class TeaMakingScene : public StationScene {
    ENGINE_COMPONENT(TeaMakingScene)

public:
    engine::Ref<engine::Transform> teaPot;
    engine::Ref<engine::GameObject> saucePan;
    engine::Ref<engine::GameObject> waterInSaucePan;
    engine::Ref<engine::Transform> waterStream;
    std::vector<engine::Sprite> waterStreamSprites;
    engine::Ref<engine::GameObject> tea;
    engine::Ref<Item> teaSpoon;
    engine::Ref<engine::GameObject> teaInSpoon;
    engine::Ref<engine::GameObject> lidOnPot;
    engine::Ref<Item> lid;
    engine::Ref<engine::GameObject> smoke;  // the steam out of the open pot
    engine::Ref<engine::GameObject> particles;
    engine::AudioClip itemInSound;
    engine::AudioClip itemOutSound;
    engine::AudioClip waterPourSound;
    engine::AudioClip teaSound;
    engine::AudioClip lidPlaceSound;

    TeaMakingScene();

    void Start() override;
    void ItemOnTriggerEnter(Item* held, engine::GameObject* interactWith) override;

private:
    void PourWater();
    void ShowTea();
    void PutTea();
    void EnableLid();
    void PlaceLid();
};

}  // namespace game
