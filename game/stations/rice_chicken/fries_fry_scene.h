#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The fries at the deep fryer: it hums from the start; the raw fries go in and fry golden while
// the bar runs, the spatula scoops them out and carries them to the plate, and the fryer goes
// off by itself. Props are told apart by name, and the spatula lives in the fryer once it has
// scooped.
class FriesFryScene : public StationScene {
    ENGINE_COMPONENT(FriesFryScene)

public:
    static constexpr float kFryTime = 15;
    static constexpr float kDoneFryingDelay = 15.5f;
    static constexpr float kFillerItemEnd = 206;
    static constexpr engine::Vec3 kSpatulaHome{38, 104, 0};  // in the fryer, once it has scooped
    static constexpr int kSpatulaSibling = 2, kSpatulaHomeSibling = 1;
    static constexpr int kSpatulaLoad = 2;  // the child that is its load of fries
    static constexpr engine::Vec3 kPropHintFrom{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kFriesHintTo{-1.3f, 0, 0};
    static constexpr engine::Vec3 kSpatulaHintTo{-0.5f, 0, 0};
    static constexpr engine::Vec3 kPlateHandOffset{-0.75f, -0.55f, 0};

    engine::Ref<engine::GameObject> fries;
    engine::Ref<engine::GameObject> friedFries;
    engine::Ref<engine::Transform> friesPlate;
    engine::Ref<engine::GameObject> machine;
    engine::Ref<engine::GameObject> friesInMachine;
    engine::Ref<Item> spatula;

    FriesFryScene();

    void Start() override;
    void PowerButtonClicked() override;
    void TurnOffMachine() override;
    void SetSelectedItem(Item* item) override;
    void ItemReleased(Item* item) override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void DoneFrying();

    bool fried() const { return friesFried; }
    bool scooped() const { return isSpatullaInMachine; }

private:
    void FriesIntoMachine();
    void EnableSpatula();
    void PutSpatullaInMachine();
    void BlinkAtPlate();
    void Serve();

    bool friesFried = false;
    bool isSpatullaInMachine = false;
};

}  // namespace game
