#pragma once

#include <functional>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/seasoning_station.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class DialogsScript;
class Item;

// The soup's stove: water into the pot, four cut ingredients offered two at a time, the three
// seasonings, a boil, then the slurry panel takes over; back here the slurry goes in and the
// soup thickens under the spoon until the stove goes off. The soup noodles pass through it too.
class SoupMakingScene : public SeasoningStation {
    ENGINE_COMPONENT(SoupMakingScene)

public:
    // Where the jug pours from, on the canvas, and how high the water stands once in.
    static constexpr engine::Vec3 kPourPosition{157, 115, 0};
    static constexpr float kFullLevel = 49;
    // Where an ingredient bowl tips from, and the pair's places in their row.
    static constexpr engine::Vec3 kTipPosition{100, 30, 0};
    static constexpr float kTipTilt = 50;
    static constexpr float kFirstOfPairX = 140;
    static constexpr float kSecondOfPairX = -140;
    static constexpr float kSpoonX = 29;
    static constexpr float kBarStart = -411;
    static constexpr float kSoupTime = 8;

    engine::Ref<engine::GameObject> finalParticles;
    engine::Ref<engine::GameObject> pot;  // its mask clips the water until the water is in
    engine::Ref<engine::GameObject> waterInPot;
    engine::Ref<engine::GameObject> chicken;
    engine::Ref<engine::GameObject> onions;
    engine::Ref<engine::GameObject> carrots;
    engine::Ref<engine::GameObject> cabbage;
    engine::Ref<engine::GameObject> slurry;
    engine::Ref<engine::Transform> slurryBowl;
    engine::Ref<engine::Transform> slurryBowlPouring;
    engine::Ref<engine::GameObject> soup;
    engine::Ref<Item> waterJug;
    std::vector<engine::Ref<engine::GameObject>> ingredients;
    engine::Ref<engine::GameObject> slurryMaking;
    engine::Ref<engine::Image> spoonImage;
    engine::Sprite spoonOutOfBowl;
    engine::Sprite spoonInBowl;
    engine::AudioClip ingSound;
    engine::AudioClip waterPourSound;
    engine::AudioClip drippingSound;
    engine::Ref<DialogsScript> dialogs;  // kept with the other stations'; nothing here uses it

    SoupMakingScene();

    // Back from the slurry panel: the boil is loud again and the bowl reports here.
    void OnEnable() override;

    void PowerButtonClicked() override;
    void TurnOffMachine() override;
    void ItemOnTriggerExit(engine::GameObject* interactWith) override;
    void ShowNextButton() override;

    void ShowNextIngredients();
    void EnableNextItem();
    void StartBoiling();
    void StartMakingSoup();
    void ShowFinalParticles();

    int ingredientNumber() const { return currentIngNum; }

private:
    engine::Transform* SeasoningTarget() const override;
    void OwnTriggerEnter(engine::GameObject* interactWith) override;

    void PourWater();
    void ShowIngredientHelp();
    void PutIngredient();
    void MoveOutCurrentIngredients();
    void MakeSlurry();
    void PourSlurry();
    void ShowSpoon();
    void DoneMakingSoup();
    // The Item of an ingredient bowl: on it, or the last one under it.
    Item* IngredientItem(int index) const;
    // Slides `what` beyond the screen's left or right edge, where the things that come wait.
    void SendAway(engine::GameObject* what, bool right, float delay, std::function<void()> gone = {});

    int currentIngNum = 0;
    float ingYPosOffset = 30;
};

}  // namespace game
