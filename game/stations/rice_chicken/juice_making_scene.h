#pragma once

#include <string>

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

// The orange chicken's juice: the two halves of the cut orange, one after the other, onto the
// squeezer; its head turns, the juice in the jug rises, and the pressed half is flung away.
// After both halves the way leads on to the cooking.
class JuiceMakingScene : public StationScene {
    ENGINE_COMPONENT(JuiceMakingScene)

public:
    static constexpr int kHalves = 2;
    static constexpr float kJuicePerHalf = 75;
    // From the press to the fling, and from the fling to the next half or the next button.
    static constexpr float kPressTime = 3.25f;
    static constexpr float kAfterFling = 1.5f;
    static constexpr float kItemInSoundDelay = 1.05f;
    static constexpr engine::Vec3 kHintFromOffset{-0.25f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.75f, -0.25f, 0};
    // The fling, in the physics' own units.
    static constexpr float kFlingTorque = 30000;
    static constexpr engine::Vec2 kFlingForce{100000, 400000};

    engine::Ref<engine::Transform> squeezer;
    engine::Ref<engine::GameObject> jugJuice;
    engine::Ref<engine::Transform> fruits;
    engine::Ref<engine::Transform> fruitsPcs;
    engine::AudioClip squeezingSound;
    engine::AudioClip itemInSound;

    JuiceMakingScene();

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;

    int pressed() const { return fruitPieceCount; }
    engine::Transform* plate() const { return fruitPlate.get(); }

private:
    void ShowHalfHint();
    void Press();
    void Fling(engine::GameObject* piece);
    void EnableNextFruitPcs();

    engine::Ref<engine::Transform> fruitPlate;
    int fruitPieceCount = 0;
    std::string lastPressed;
};

}  // namespace game
