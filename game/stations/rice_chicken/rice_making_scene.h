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

// The rice dish in one station: the stove on, the bowl of rice tipped into the pan, the
// vegetables coming in from the sides two at a time, the seasonings from the spice shelf, and
// last the spoon, handed to the stirring controller that leads on to the eating.
class RiceMakingScene : public SeasoningStation {
    ENGINE_COMPONENT(RiceMakingScene)

public:
    // Where a pair of vegetables waits to be taken, and where it leaves to.
    static constexpr float kFirstInX = 125;
    static constexpr float kSecondInX = -125;
    static constexpr float kFirstOutX = 570;
    static constexpr float kSecondOutX = -570;
    static constexpr engine::Vec3 kHintFromOffset{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.5f, 0, 0};

    engine::Ref<Item> riceBowl;
    // The vegetables in the order offered; each is an Item or holds one.
    std::vector<engine::Ref<engine::GameObject>> ingredients;
    engine::Ref<engine::Transform> pan;
    engine::Ref<engine::GameObject> riceInPan;
    engine::Ref<engine::GameObject> riceFried;
    engine::Ref<engine::GameObject> garlic;
    engine::Ref<engine::GameObject> cabbage;
    engine::Ref<engine::GameObject> onions;
    engine::Ref<engine::GameObject> carrots;
    engine::AudioClip riceSound;
    engine::AudioClip itemSound;

    RiceMakingScene();

    void Start() override;
    void PowerButtonClicked() override;
    // The rice leaves the pan as the dish itself.
    void OnNextClick() override;

    void EnableNextItem();

    int offered() const { return currentIngNum; }

protected:
    engine::Transform* SeasoningTarget() const override { return pan.get(); }
    void OwnTriggerEnter(engine::GameObject* interactWith) override;
    void SaucePoured() override;

private:
    void RiceIntoPan();
    void ShowNextIngredients();
    void PutIngredient();
    void ShowIngredientHelp();
    void MoveOutCurrentIngredients();
    // The entry's own Item, or the last one beneath it.
    Item* EntryItem(int entry) const;
    bool IsEntry(int entry) const { return entry >= 0 && entry < static_cast<int>(ingredients.size()); }

    int currentIngNum = 0;
};

}  // namespace game
