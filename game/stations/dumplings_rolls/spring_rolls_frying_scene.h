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

// The third spring-rolls station: the stove on, oil into the pan, three rolls in to fry golden
// while the bar runs, then each lifted out with the spatula onto the plate; the stove goes off
// by itself after the third.
class SpringRollsFryingScene : public StationScene {
    ENGINE_COMPONENT(SpringRollsFryingScene)

public:
    static constexpr int kRolls = 3;
    static constexpr float kFryTime = 8;
    static constexpr float kFryDelay = 1;
    static constexpr float kDoneFryingDelay = 8.15f;
    static constexpr float kPlateInX = -152;
    static constexpr float kSpatulaInX = 141;
    static constexpr float kShelfOutX = 550;
    static constexpr engine::Vec3 kShelfHintFrom{-0.6f, -0.5f, 0};
    static constexpr engine::Vec3 kPanHintTo{-1.0f, -0.25f, 0};
    static constexpr engine::Vec3 kSpatulaHintFrom{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kSlotHintTo{-0.5f, -0.55f, 0};
    static constexpr engine::Vec3 kPlateHandOffset{-0.65f, -0.55f, 0};

    engine::Ref<engine::GameObject> pan;  // its child "Oil" grows as the oil goes in
    engine::Ref<Item> oilBottle;
    engine::Ref<engine::Transform> rollsInPan;  // three slots "Roll": picture (Wiggle) > fried overlay
    engine::Ref<engine::GameObject> plate;      // its first child holds the three rolls laid on it
    engine::Ref<Item> spatula;                  // its child "Roll" is the roll it carries
    engine::Ref<engine::Transform> rollsOnShelf;
    engine::AudioClip itemInSound;
    engine::AudioClip itemOutSound;
    engine::AudioClip tongSound;
    engine::AudioClip rollSound;
    engine::AudioClip oilSound;
    engine::AudioClip placeSound;

    SpringRollsFryingScene();

    void PowerButtonClicked() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void ItemReleased(Item* item) override;

    int inPan() const { return rollsInPanCount; }
    int onPlate() const { return rollInPlateCount; }
    bool fried() const { return doneFrying; }
    engine::GameObject* carried() const { return pickedRoll.get(); }

private:
    void PourOil();
    void EnableRolls();
    void PutRollInPan();
    void FryRolls();
    void ShowPlateAndSpatula();
    void DoneFrying();
    void LiftRoll(engine::GameObject* slot);
    void LayRollDown();
    void HintToThePan();
    engine::GameObject* CarriedRoll();

    int rollsInPanCount = 0;
    engine::Ref<engine::GameObject> pickedRoll;
    int rollInPlateCount = 0;
    bool doneFrying = false;
};

}  // namespace game
