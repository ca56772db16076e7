#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/pan_frying_station.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The last cooking station of the orange chicken: the stove on, orange juice, soya sauce and
// vinegar into the pan, then chilli, ginger and garlic from their panel; the sauce boils into
// gravy while the bar runs, and the fried chicken goes in to cook in it.
class ChickenCookingScene : public PanFryingStation {
    ENGINE_COMPONENT(ChickenCookingScene)

public:
    static constexpr float kJuiceTilt = -50;
    static constexpr float kPanelSoundDelay = 0.7f, kPanelDelay = 0.5f, kPanelTime = 0.75f;
    static constexpr float kPanelHintAfter = 1, kSpiceHintDelay = 1.5f;
    static constexpr engine::Vec3 kFirstSpiceHintFrom{0.1f, -0.7f, 0};
    static constexpr engine::Vec3 kSpiceHintFrom{-0.5f, -0.7f, 0};
    static constexpr engine::Vec3 kSpiceHintTo{-0.6f, -0.6f, 0};
    static constexpr float kNextSpiceDelay = 0.5f, kGravyDelay = 0.75f;
    static constexpr float kPlateHintDelay = 0.5f;

    engine::Ref<Item> juiceBowl;  // its child "Juice" holds the juice surface as first child
    engine::Ref<Item> sauceBottle;
    engine::Ref<Item> vinegarBottle;
    engine::Ref<engine::GameObject> gingerNgarlic;  // its children: the items "Chilli", "Ginger", "Garlic"
    engine::Ref<Item> chickenPlate;
    engine::Ref<engine::GameObject> juiceInPan;
    engine::Ref<engine::GameObject> juiceSwirlInPan;
    engine::Ref<engine::GameObject> sauce;
    engine::Ref<engine::GameObject> vinegar;
    engine::Ref<engine::GameObject> chilli;
    engine::Ref<engine::GameObject> ginger;
    engine::Ref<engine::GameObject> garlic;
    engine::Ref<engine::GameObject> gravyInPan;
    engine::AudioClip chilliSound;
    engine::AudioClip garlicSound;

    ChickenCookingScene();

    void PowerButtonClicked() override;
    void MakeGravy();
    void EnableChickenPlate();

protected:
    void AddToPan(Item* held) override;
    void StartFrying() override;

private:
    void ShowSpicePanel();
    void AddSpice(Item* spice, const engine::AudioClip& sound, engine::GameObject* inPan, bool last);
    void NextSpice();
    engine::Transform* NextOnPanel() const;
};

}  // namespace game
