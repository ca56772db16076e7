#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/components/tween_base.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace game {

// Tweens a colour onto its own object's image and text. Our engine has no materials; the
// part of `materialColor` is played by any other graphic on the object (a raw image).
// Its completion only settles the result: it neither raises TweenCompleted nor removes itself.
class TweenColor : public TweenBase {
    ENGINE_COMPONENT(TweenColor)

public:
    engine::Color startingColor{0, 0, 0, 1};
    engine::Color endColor{0, 0, 0, 1};
    engine::Color colorResults{0, 0, 0, 1};
    engine::Ref<engine::Image> imageColor;
    engine::Ref<engine::Text> textColor;
    engine::Ref<engine::Graphic> materialColor;

    void Awake() override;
    void Begin() override;
    void SwitchTargets() override;
    void Completed() override;
    void Update() override;
};

}  // namespace game
