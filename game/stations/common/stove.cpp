/*
 * Takes a stove through its cycle: waiting for a click, on, heating, armed for turning off,
 * finished. Use has to come first, since the steps reach the sound player and the hint hand
 * through the references it stores. One button serves both ends of the cycle, its click being
 * replaced at each wait. The state is recorded for readers and gates no step, so keeping the order
 * is up to the caller. The static blocks at the end take what they work on as arguments and need
 * no stove instance.
 */
#include "game/stations/common/stove.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/sfx.h"
#include "game/stations/common/stove_burner.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kWaitBlinkDelay = 0.7f;
constexpr float kArmBlinkDelay = 0.25f;
constexpr float kHumFadeIn = 2;
constexpr float kBubbleDelayMin = 0.1f;
constexpr float kBubbleDelayMax = 1;
// Added to the random part, so a bubble waits between 0.1 + 0.3 = 0.4 and 1 + 0.3 = 1.3 seconds.
constexpr float kBubbleDelayBase = 0.3f;
constexpr float kBubbleFadeIn = 1;
constexpr float kBubbleFramesPerSecond = 7;
}  // namespace

void Stove::Describe(engine::TypeInfo<Stove>& t) {
    t.Base<engine::Script>();
    t.Required("powerButton", &Stove::powerButton);
    t.Required("onButton", &Stove::onButton);
    t.Required("offButton", &Stove::offButton);
    // These three may stay unset at load; Heat checks the smoke and the bubbles only when its
    // values ask for them.
    t.Field("bubbles", &Stove::bubbles);
    t.Field("bubbleSprites", &Stove::bubbleSprites);
    t.Field("smoke", &Stove::smoke);
    t.Required("switchSound", &Stove::switchSound);
    t.Required("stoveSound", &Stove::stoveSound);
    t.Required("heatingSound", &Stove::heatingSound);
}
ENGINE_REGISTER(Stove)

engine::AudioSource* Stove::heatingSource() const {
    return heatingSource_.get();
}

// Null, after logging, when the object has no Button. Callers test for that, so sounds, pictures
// and state still change without one.
engine::Button* Stove::Button() const {
    auto* button = powerButton->gameObject()->GetComponent<engine::Button>();
    if (!button)
        engine::Log::Error(engine::Str("Stove on \"", gameObject()->Path(), "\": the power button \"",
                                       powerButton->gameObject()->Path(), "\" has no Button"));
    return button;
}

bool Stove::Has(const engine::RefBase& part, const char* field, const char* what) const {
    if (part.Raw()) return true;
    engine::Log::Error(engine::Str("Stove on \"", gameObject()->Path(), "\": the heating ", what, " need `", field,
                                   "`, which its placement does not set"));
    return false;
}

void Stove::Use(Sfx& sfx, Help& help) {
    sfx_ = &sfx;
    help_ = &help;
}

void Stove::Listen(engine::Component* owner, std::function<void()> click, bool enabled) {
    engine::Button* button = Button();
    if (!button) return;
    // Cleared first because the button is reused: otherwise the click that turns the stove off
    // would also run the power-on action.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(owner, std::move(click));
    button->SetEnabled(enabled);
}

void Stove::BlinkAtButton(float delay) {
    help_->transform()->SetPosition(powerButton->transform()->position() + kPowerHandOffset);
    help_->ShowBlinkHelp(delay);
}

void Stove::WaitForPower(engine::Component* owner, std::function<void()> on) {
    BlinkAtButton(kWaitBlinkDelay);
    Listen(owner, std::move(on), true);
    state_ = State::Off;
}

void Stove::SwitchOn() {
    sfx_->PlaySoundEffect(switchSound);
    sfx_->PlaySoundEffectFade(stoveSound, 0, 1, kHumFadeIn, true);
    LightBurners(gameObject(), true);
    powerButton->sprite = onButton;
    // The power-on listener stays attached; disabling the button keeps it from firing again until
    // Arm replaces it.
    if (engine::Button* button = Button()) button->SetEnabled(false);
    help_->StopHelp();
    state_ = State::On;
}

// A positive mainFadeIn wins over loopSound. Only the loopSound way fills heatingSource_, so
// heatingSource() stays null after the other two. The state remains On throughout.
void Stove::Heat() {
    const HeatValues& v = heat;
    if (v.mainFadeIn > 0) {
        // What the main source played (the stove's hum) gives way to the heating.
        sfx_->StopSoundEffect();
        sfx_->PlaySoundEffectFade(heatingSound, 0, 1, v.mainFadeIn, true);
    } else if (v.loopSound) {
        heatingSource_ = sfx_->PlaySoundEffect(heatingSound, true);
    } else {
        sfx_->PlaySoundEffect(heatingSound);
    }
    // The switch is tested before the part, so a stove with puffs turned off logs no error for
    // having no smoke.
    if (v.puffs && Has(smoke, "smoke", "puffs")) PuffAndRepeat(v.puffDelay);
    if (!v.bubbles || !Has(bubbles, "bubbles", "bubbles")) return;
    if (v.bubblesDelay > 0) {
        // The fade choice is read from `heat` when the call fires, not when it is set up.
        Tween::DelayedCall(this, v.bubblesDelay, [this] { PlayBubbles(bubbles, bubbleSprites, heat.bubblesFadeIn); });
    } else {
        PlayBubbles(bubbles, bubbleSprites, v.bubblesFadeIn);
    }
}

// Each call sets up the next one, so puffs_ holds the id of the one still pending and cancelling
// it ends the chain. With the defaults, puffs start 1, 5 and 9 seconds after Heat, and so on.
void Stove::PuffAndRepeat(float after) {
    puffs_ = Tween::DelayedCall(this, after, [this] {
                 Puff(smoke, puff);
                 PuffAndRepeat(heat.puffPeriod);
             }).id();
}

void Stove::Arm(engine::Component* owner, std::function<void()> off) {
    BlinkAtButton(kArmBlinkDelay);
    Listen(owner, std::move(off), true);
    state_ = State::Armed;
}

void Stove::SwitchOff() {
    const OffValues& v = off;
    // The stops come before the switch sound and the fade, which they would otherwise cut off.
    if (v.stop == Stop::All) sfx_->StopAllSoundEffect();
    if (v.stop == Stop::MainOnly) sfx_->StopSoundEffect();
    if (v.switchSound) sfx_->PlaySoundEffect(switchSound);
    if (v.fade == Fade::HeatingSound) sfx_->PlaySoundEffectFade(heatingSound, 1, 0, v.fadeTime, false);
    if (v.fade == Fade::StoveSound) sfx_->PlaySoundEffectFade(stoveSound, 1, 0, v.fadeTime, false);
    if (v.burnersOut) LightBurners(gameObject(), false);
    // A puff already rising finishes.
    if (v.cancelPuffs && puffs_) {
        Tween::Cancel(puffs_);
        // Zero is what puffing() reads as no more puffs; with cancelPuffs false the chain runs on
        // and the id stays.
        puffs_ = 0;
    }
    if (v.fadeBubbles) FadeBubbles(bubbles, v.fadeTime);
    if (v.buttonOff) {
        powerButton->sprite = offButton;
        if (engine::Button* button = Button()) button->SetEnabled(false);
    }
    help_->StopHelp();
    state_ = State::Finished;
}

void Stove::Puff(GameObject* smoke, const PuffValues& v) {
    const float s = v.scaleFrom;
    Tween::MoveLocalY(smoke, v.toY, v.moveTime).SetFrom(v.fromY);
    Tween::Scale(smoke, {1, 1, 1}, v.scaleTime).SetFrom(Vec3{s, s, s});
    engine::TweenHandle in = Tween::Alpha(smoke, 1, v.alphaTime);
    if (v.alphaFromZero) in.SetFrom(0.0f);
    // The callback runs after this function has returned, so it holds its own copies of the times
    // and a reference it can test in case the smoke is gone. With the defaults the smoke has faded
    // by 0.99 + 0.75 + 2 = 3.74 seconds, just before the next puff at 4.
    engine::Ref<GameObject> puff = smoke;
    const float fadeDelay = v.fadeDelay, fadeTime = v.fadeTime;
    in.OnComplete([puff, fadeDelay, fadeTime] {
        if (puff) Tween::Alpha(puff, 0, fadeTime).SetDelay(fadeDelay);
    });
}

void Stove::PlayBubbles(Transform* container, const std::vector<engine::Sprite>& frames, bool fadeIn) {
    for (int i = 0; i < container->childCount(); ++i) {
        engine::Ref<GameObject> bubble = container->GetChild(i)->gameObject();
        // Drawn per bubble, so they don't all appear at once. The frames are captured by value, so
        // the caller's list needn't outlive the wait.
        const float d = engine::Random::Range(kBubbleDelayMin, kBubbleDelayMax);
        // Bound to the bubble, not to a station: turning the stove off does not stop one still waiting.
        Tween::DelayedCall(bubble, d + kBubbleDelayBase, [bubble, frames, fadeIn] {
            if (!bubble) return;
            if (fadeIn) Tween::Alpha(bubble, 1, kBubbleFadeIn).SetFrom(0);
            bubble->SetActive(true);
            if (auto* image = bubble->GetComponent<engine::Image>())
                Tween::SpriteFrames(image, frames, kBubbleFramesPerSecond);
        });
    }
}

void Stove::FadeBubbles(Transform* container, float time) {
    // A stove placed without bubbles gets here too, since fadeBubbles is on by default.
    if (!container) return;
    for (engine::Graphic* g : container->gameObject()->GetComponentsInChildren<engine::Graphic>())
        Tween::Alpha(g->gameObject(), 0, time);
}

void Stove::LightBurners(GameObject* root, bool on) {
    // Passing true takes in inactive burners, so one shown later already has the right picture.
    for (StoveBurner* burner : root->GetComponentsInChildren<StoveBurner>(true)) burner->Light(on);
}

}  // namespace game
