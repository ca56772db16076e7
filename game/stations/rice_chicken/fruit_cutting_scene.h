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

// The orange chicken's fruit: the orange onto the chopping board, where a dotted line shows
// where to cut, then the knife along the line; the halves go on to the juice making. Each
// step happens once: the prop that made it stops dragging at once.
class FruitCuttingScene : public StationScene {
    ENGINE_COMPONENT(FruitCuttingScene)

public:
    static constexpr engine::Vec3 kBoardHintOffset{-0.75f, -0.5f, 0};
    static constexpr engine::Vec3 kKnifeHintFromOffset{-0.75f, -0.5f, 0};
    static constexpr engine::Vec3 kKnifeHintToOffset{-0.75f, -0.25f, 0};
    // Where the knife is set on the line, in the fruit's space, and how far the cut takes it.
    static constexpr engine::Vec3 kKnifeOnLine{38, -35, 0};
    static constexpr engine::Vec3 kKnifeCutEnd{52, -265, 0};
    static constexpr float kCutTime = 1.35f;
    static constexpr float kCuttingSoundDelay = 1.2f;

    engine::Ref<engine::Transform> choppinBoard;
    engine::Ref<engine::Transform> fruitsOnBoard;
    engine::Ref<engine::Transform> slicedFruitsOnBoard;
    engine::Ref<Item> knife;
    engine::AudioClip placeSound;
    engine::AudioClip cuttingSound;

    FruitCuttingScene();

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;

    engine::Transform* fruitOnBoard() const { return selectedFruit.get(); }

private:
    void PlaceFruit();
    void EnableKnife();
    void Cut(engine::GameObject* line);
    void ShowCut();

    engine::Vec3 fruitHelpPos;
    engine::Ref<engine::Transform> selectedFruit;
};

}  // namespace game
