#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/wrapping_station.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

// The second dumpling station: three times a wrapper into the open press, a spoonful of
// filling onto it, a tap to close and open the press, and the dumpling into the steamer.
class DumplingMakingScene : public WrappingStation {
    ENGINE_COMPONENT(DumplingMakingScene)

public:
    static constexpr int kDumplings = kPieces;
    static constexpr float kPressClosed = 1;

    engine::Ref<engine::Transform> press;  // carries the button bound to PressClicked
    engine::Ref<engine::GameObject> breadInPress;
    engine::Ref<engine::GameObject> minceInPress;
    engine::Ref<engine::GameObject> dumplingInPress;
    engine::Ref<engine::Image> pressImage;
    engine::Sprite pressOpenSprite;
    engine::Sprite pressClosedSprite;
    engine::Ref<engine::Transform> steamer;  // its first three children: the dumplings in it
    engine::Ref<engine::Transform> breads;   // the stack of wrappers, each an Item "Bread"
    engine::AudioClip pressCloseSound;
    engine::AudioClip pressOpenSound;

    DumplingMakingScene();

    void PressClicked();

    int dumplings() const { return made(); }
    bool pressInUse() const { return boardInUse(); }

protected:
    Parts Wrapping() const override;

private:
    void OpenPress();
};

}  // namespace game
