#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/seasoning_station.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The last cooking station of the noodles: the stove goes on (and stays on), oil goes into the
// pan, then the boiled noodles, then salt, pepper and soya sauce from the spice shelf while the
// noodles turn golden, and last any toppings the child likes, each switched on and off by its
// button. The decorated noodles go on to the eating as "Final Noodles".
class NoodlesFryingScene : public SeasoningStation {
    ENGINE_COMPONENT(NoodlesFryingScene)

public:
    static constexpr const char* kFinalNoodles = "Final Noodles";
    static constexpr engine::Vec3 kPlateHintFrom{-0.6f, -0.5f, 0};
    static constexpr engine::Vec3 kPanHintTo{-1, -0.25f, 0};
    static constexpr float kPlateHintDelay = 0.5f;
    static constexpr float kSpicesDelay = 1;
    static constexpr float kFryTime = 5;
    static constexpr float kToppingsX = -189;
    static constexpr float kToppingsDelay = 1;
    static constexpr float kToppingsTime = 2;

    engine::Ref<engine::Transform> pan;  // its child "Oil" grows as the oil goes in
    engine::Ref<Item> oilBottle;
    engine::Ref<engine::GameObject> noodlesInPan;
    engine::Ref<engine::GameObject> noodlesFried;
    engine::Ref<Item> noodlesOnShelf;
    engine::Ref<engine::GameObject> toppings;
    // Child i is the topping that button i switches.
    engine::Ref<engine::Transform> toppingsInPan;
    // Mark i lights on button i while topping i is on, so the child sees what a tap will undo.
    std::vector<engine::Ref<engine::GameObject>> toppingMarks;
    engine::AudioClip noodlesSound;
    engine::AudioClip oilSound;
    engine::AudioClip toppingSound;
    engine::AudioClip undoSound;

    NoodlesFryingScene();

    void Start() override;

    void PowerButtonClicked() override;
    void ToppingClicked(int i);
    void ShowToppings();
    void OnNextClick() override;

protected:
    engine::Transform* SeasoningTarget() const override { return pan.get(); }
    void OwnTriggerEnter(engine::GameObject* interactWith) override;
    void SaucePoured() override;

private:
    void PourOil();
    void EnableNoodlesPlate();
    void PutNoodlesInPan();
};

}  // namespace game
