#pragma once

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

// The second dumpling station: three times a wrapper into the open press, a spoonful of
// filling onto it, a tap to close and open the press, and the dumpling into the steamer.
class DumplingMakingScene : public StationScene {
    ENGINE_COMPONENT(DumplingMakingScene)

public:
    static constexpr int kDumplings = 3;
    static constexpr float kPressClosed = 1;
    static constexpr float kNextButtonDelay = 1;
    static constexpr engine::Vec3 kHintFromOffset{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.5f, 0, 0};

    engine::Ref<engine::Transform> press;  // carries the button bound to PressClicked
    engine::Ref<engine::GameObject> breadInPress;
    engine::Ref<engine::GameObject> minceInPress;
    engine::Ref<engine::GameObject> dumplingInPress;
    engine::Ref<engine::Image> pressImage;
    engine::Sprite pressOpenSprite;
    engine::Sprite pressClosedSprite;
    engine::Ref<Item> spoon;
    engine::Ref<engine::Transform> steamer;  // its first three children: the dumplings in it
    engine::Ref<engine::Transform> breads;   // the stack of wrappers, each an Item "Bread"
    engine::AudioClip placeSound;
    engine::AudioClip minceSound;
    engine::AudioClip pressCloseSound;
    engine::AudioClip pressOpenSound;
    engine::AudioClip dumplingPlaceSound;

    DumplingMakingScene();

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void PressClicked();

    int dumplings() const { return dumplingCount; }
    // From the moment a wrapper goes in until the next wrapper is wanted.
    bool pressInUse() const { return pressBusy; }

private:
    void EnableBreads();
    void PutBread();
    void EnableSpoon();
    void PutMince();
    void EnablePress();
    void OpenPress();
    void EnableDumpling();
    void PutDumpling();
    engine::Button* PressButton();

    int dumplingCount = 0;
    bool pressBusy = false;
};

}  // namespace game
