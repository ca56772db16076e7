#pragma once

#include "engine/core/object.h"
#include "game/components/tween_value.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace game {

// Fades what its own object shows: a canvas group, or else the image or raw image, and a text.
// Our engine has no renderers with materials; `renderAlpha` is any other graphic on the object,
// looked up only when there is no image, canvas group or text.
class TweenAlpha : public TweenValue {
    ENGINE_COMPONENT(TweenAlpha)

public:
    engine::Ref<engine::Image> imageAlpha;
    engine::Ref<engine::RawImage> rawImageAlpha;
    engine::Ref<engine::CanvasGroup> canvasAlpha;
    engine::Ref<engine::Text> textAlpha;
    engine::Ref<engine::Graphic> renderAlpha;

    void Awake() override;
    void Completed() override;
    void Update() override;

private:
    void WriteAlpha();
};

}  // namespace game
