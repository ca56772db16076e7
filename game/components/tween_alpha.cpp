/*
 * Writes the eased number of TweenValue into the alpha of the UI parts on its own object. Awake
 * looks the parts up, Update passes `value` on while a run is past its delay, and Completed writes
 * the final one. Both call the base class first, since that is where `value` is worked out.
 */
#include "game/components/tween_alpha.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace game {

void TweenAlpha::Describe(engine::TypeInfo<TweenAlpha>& t) {
    t.Base<TweenValue>();
    t.Field("imageAlpha", &TweenAlpha::imageAlpha);
    t.Field("rawImageAlpha", &TweenAlpha::rawImageAlpha);
    t.Field("canvasAlpha", &TweenAlpha::canvasAlpha);
    t.Field("textAlpha", &TweenAlpha::textAlpha);
    t.Field("renderAlpha", &TweenAlpha::renderAlpha);
}
ENGINE_REGISTER(TweenAlpha)

void TweenAlpha::Awake() {
    isPlaying = false;
    imageAlpha = gameObject()->GetComponent<engine::Image>();
    rawImageAlpha = gameObject()->GetComponent<engine::RawImage>();
    canvasAlpha = gameObject()->GetComponent<engine::CanvasGroup>();
    textAlpha = gameObject()->GetComponent<engine::Text>();
    // A raw image does not count here, so it may be found again as the plain graphic; both writes
    // then set the same alpha.
    if (!imageAlpha && !canvasAlpha && !textAlpha)
        renderAlpha = gameObject()->GetComponent<engine::Graphic>();
}

void TweenAlpha::Update() {
    TweenValue::Update();
    // On the frame a Single run ends, isPlaying is already false and the end alpha has been
    // written through Completed.
    if (isPlaying && delayOver) WriteAlpha();
}

void TweenAlpha::Completed() {
    TweenValue::Completed();
    WriteAlpha();
}

void TweenAlpha::WriteAlpha() {
    // A canvas group already fades the pictures under it; fading them too would square the alpha.
    if (canvasAlpha) {
        canvasAlpha->alpha = value;
    } else {
        if (imageAlpha) imageAlpha->color.a = value;
        if (rawImageAlpha) rawImageAlpha->color.a = value;
    }
    if (textAlpha) textAlpha->color.a = value;
    if (renderAlpha) renderAlpha->color.a = value;
}

}  // namespace game
