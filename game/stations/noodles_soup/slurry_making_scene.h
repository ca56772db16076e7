#pragma once

#include <functional>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/mixing_scene.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class Item;

// The slurry panel inside the soup making scene: flour into a small bowl, water onto it, then
// stirred with a spoon until the slurry is smooth; the bowl then flies to its place by the pot
// and the soup controller takes over again. Its stirring is the stirring block's slurry row.
class SlurryMakingScene : public MixingScene {
    ENGINE_COMPONENT(SlurryMakingScene)

public:
    // Where the flour bag and the jug stop when they come in, in their row.
    static constexpr float kOfferX = 86;
    static constexpr engine::Vec3 kFlourPourPosition{86, 134, 0};
    static constexpr engine::Vec3 kJugPourPosition{157, 115, 0};
    static constexpr float kSpoonX = 29;

    engine::Ref<engine::GameObject> flourInBowl;
    engine::Ref<engine::GameObject> waterInBowl;
    engine::Ref<engine::GameObject> flour;
    engine::Ref<engine::GameObject> waterJug;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> soupMaking;
    engine::Ref<engine::GameObject> slurryFinal;
    engine::AudioClip itemInSound;
    engine::AudioClip itemOutSound;
    engine::AudioClip flourSound;
    engine::AudioClip waterPourSound;

    SlurryMakingScene();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void ShowSpoon();
    void DoneMixing() override;

    bool mixingAllowed() const { return canMix; }
    bool addingIng() const { return isAddingIng; }

private:
    void ShowItem(engine::GameObject* what);
    // The prop lock: no hint on release, the held prop frozen.
    void ResetProps();
    void PutFlour();
    void PourWater();
    void SendAway(engine::GameObject* what, float delay, std::function<void()> gone = {});

    bool isAddingIng = false;
    bool showHelp = false;
};

}  // namespace game
