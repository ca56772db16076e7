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

// The second station of both noodle dishes: the strainer goes into the bowl, the pot of boiled
// noodles is emptied into it, and they drain while the bar fills. No stove. The two scenes
// differ only in `nextSceneName`.
class NoodlesStrainingScene : public StationScene {
    ENGINE_COMPONENT(NoodlesStrainingScene)

public:
    static constexpr engine::Vec3 kHintFrom{-0.6f, -0.5f, 0};
    static constexpr engine::Vec3 kHintTo{-0.5f, -0.5f, 0};
    static constexpr float kHintDelay = 0.5f;
    static constexpr float kPotDelay = 0.5f;
    // Where the pot tips over the bowl (on the canvas), and how far.
    static constexpr engine::Vec3 kTipPosition{100, 30, 0};
    static constexpr float kPotTilt = 50;
    static constexpr float kPotTiltTime = 0.65f;
    static constexpr float kStrainDelay = 0.5f;
    static constexpr float kStrainTime = 8;
    static constexpr float kNextButtonDelay = 0.75f;

    engine::Ref<engine::Transform> bowl;
    engine::Ref<engine::GameObject> strainer;
    engine::Ref<Item> noodlesPot;  // its child "Noodles" is what it pours out
    engine::Ref<engine::GameObject> strainerInBowl;
    engine::Ref<engine::GameObject> noodlesInBowl;
    engine::AudioClip placeSound;
    engine::AudioClip noodlesSound;

    NoodlesStrainingScene();

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;

private:
    void PutStrainer();
    void EnableNoodles();
    void PutNoodles();
    void StartStraining();
    void DoneStraining();
};

}  // namespace game
