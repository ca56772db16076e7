#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The orange chicken's first station: flour and water poured into the bowl, an egg cracked
// over it, the spoon handed to the batter stirring; when that hands back, the chicken plate
// comes, the chicken goes into the batter and the marinating stirring takes over to the end.
class MarinatingScene : public StationScene {
    ENGINE_COMPONENT(MarinatingScene)

public:
    static constexpr engine::Vec3 kHintFromOffset{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.5f, 0, 0};
    // Where the flour and the jug tip over the bowl (the canvas holds them while they pour).
    static constexpr engine::Vec2 kFlourAt{86, 134};
    static constexpr engine::Vec2 kWaterAt{157, 115};
    static constexpr float kHolderOutX = 685;
    static constexpr float kEggFramesPerSecond = 4;

    // The holders offered in turn: flour and water jug (in either order), the egg, the chicken.
    std::vector<engine::Ref<engine::GameObject>> ingredients;
    engine::Ref<engine::GameObject> spoon;
    engine::Ref<engine::GameObject> mixingScriptObject;
    engine::Ref<engine::GameObject> marinateScriptObject;
    engine::Ref<engine::Transform> bowl;
    engine::Ref<engine::GameObject> chickenInBowl;
    engine::Ref<engine::GameObject> waterInBowl;
    engine::Ref<engine::GameObject> flourInBowl;
    engine::Ref<engine::Image> eggInBowl;
    std::vector<engine::Sprite> eggAnim;
    engine::AudioClip itemInSound;
    engine::AudioClip itemOutSound;
    engine::AudioClip waterSound;
    engine::AudioClip flourSound;
    engine::AudioClip eggSound;
    engine::AudioClip chickenSound;

    MarinatingScene();

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    // Batter stirring is done: the chicken plate comes in.
    void ShowChickenPlate();

    int offered() const { return currentIngNum; }

private:
    void AddFlour();
    void AddWater();
    void AddEgg();
    void AddChicken();
    void NextIngredient();
    void ShowSpoon();
    // Holder currentIngNum slides in after `delay` and is offered.
    void SlideIn(float delay);
    void Offer();
    void HintFrom(engine::Transform* from);
    bool IsHolder(int holder) const { return holder >= 0 && holder < static_cast<int>(ingredients.size()); }
    float OutX(int holder) const;

    int currentIngNum = 0;
};

}  // namespace game
