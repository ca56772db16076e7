/*
 * Loops one object through smoke puffs with tweens and delayed calls. Start fixes the height a
 * puff begins at and schedules SmokeAnimation, which launches the rise, the growth and the fade
 * together and then schedules itself again.
 */
#include "game/components/smoke_animation_script.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"

namespace game {

using engine::Tween;

void SmokeAnimationScript::Describe(engine::TypeInfo<SmokeAnimationScript>& t) {
    t.Base<engine::Script>();
    t.Field("yPosFrom", &SmokeAnimationScript::yPosFrom);
    t.Field("yPosTo", &SmokeAnimationScript::yPosTo);
    t.Field("scaleFrom", &SmokeAnimationScript::scaleFrom);
    t.Field("scaleTo", &SmokeAnimationScript::scaleTo);
    t.Field("startDelay", &SmokeAnimationScript::startDelay);
    t.Field("delayMin", &SmokeAnimationScript::delayMin);
    t.Field("delayMax", &SmokeAnimationScript::delayMax);
    t.Method("SmokeAnimation", &SmokeAnimationScript::SmokeAnimation);
}
ENGINE_REGISTER(SmokeAnimationScript)

void SmokeAnimationScript::Start() {
    // Read once, because the rise moves this same object: a later reading would find the height
    // the last puff had reached.
    if (yPosFrom == kOwnY) yPosFrom = transform()->localPosition().y;
    Invoke("SmokeAnimation", startDelay);
}

void SmokeAnimationScript::SmokeAnimation() {
    engine::GameObject* go = gameObject();
    Tween::MoveLocalY(go, yPosTo, kRise).SetFrom(yPosFrom);
    Tween::Scale(go, scaleTo, kRise).SetFrom(scaleFrom);
    // The callback runs 1.5 seconds on, when the object may be gone, hence a reference that is
    // tested first.
    engine::Ref<engine::GameObject> puff(go);
    Tween::Alpha(go, 1, kFadeIn).OnComplete([puff] {
        if (puff) Tween::Alpha(puff, 0, kFadeOut).SetDelay(kFadeOutDelay);
    });
    // Whole seconds: the rest, the rise and a random extra.
    const int r = engine::Random::Range(delayMin, delayMax);
    // With r = 0 the sum 0 + 2 + 3.5 = 5.5 is cut to 5 seconds. The fades take 1.5 + 0.4 + 1.8 =
    // 3.7, so the puff is out before the next one.
    Invoke("SmokeAnimation", static_cast<float>(static_cast<int>(r + kRest + kRise)));
}

}  // namespace game
