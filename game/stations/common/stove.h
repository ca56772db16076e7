#pragma once

#include <functional>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class AudioSource;
class Button;
class Component;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Help;
class Sfx;

// The stove of Prefabs/Station/Stove: its power button with its two faces, its burners, the
// bubbles and the smoke of the pan on it, and its sounds. It does nothing by itself: the station
// that places it hands it the sound player and the hint hand when it starts, and calls its steps.
// Every default is the boiling-water station's; a placement sets the pan's bubbles and smoke.
class Stove : public engine::Script {
    ENGINE_COMPONENT(Stove)

public:
    // Where the hint hand stands when it blinks at the power button.
    static constexpr engine::Vec3 kPowerHandOffset{-0.4f, -0.35f, 0};

    enum class State { Off, On, Armed, Finished };
    enum class Stop { All, MainOnly, None };
    enum class Fade { HeatingSound, StoveSound, None };

    struct HeatValues {
        bool loopSound = true;  // on a source of its own, kept; else once
        float mainFadeIn = 0;   // above 0: looping on the main source instead, fading in this long
        bool puffs = true;
        float puffDelay = 1, puffPeriod = 4;
        bool bubbles = true;
        float bubblesDelay = 0;
        bool bubblesFadeIn = true;
    };
    struct PuffValues {
        float fromY = 25, toY = 66, moveTime = 3;
        float scaleFrom = 0.8f, scaleTime = 2;
        float alphaTime = 0.99f;
        bool alphaFromZero = false;  // else from the alpha it has
        float fadeDelay = 0.75f, fadeTime = 2;
    };
    struct OffValues {
        Stop stop = Stop::All;
        bool switchSound = true;
        Fade fade = Fade::HeatingSound;
        float fadeTime = 2;
        bool cancelPuffs = true;
        bool fadeBubbles = true;
        bool buttonOff = true;
        bool burnersOut = true;  // false: left on, still cooking
    };

    // Set in the template, but for the pan's bubbles and smoke, which a placement sets.
    engine::Ref<engine::Image> powerButton;  // its object carries the Button
    engine::Sprite onButton;
    engine::Sprite offButton;
    engine::Ref<engine::Transform> bubbles;  // their children start hidden
    std::vector<engine::Sprite> bubbleSprites;
    engine::Ref<engine::GameObject> smoke;
    engine::AudioClip switchSound;
    engine::AudioClip stoveSound;
    engine::AudioClip heatingSound;  // the boiling, or the frying

    // The station's values; set before the step that uses them.
    HeatValues heat;
    PuffValues puff;
    OffValues off;

    // The station's sound player and hint hand, given once as it starts.
    void Use(Sfx& sfx, Help& help);
    // Off, waiting: the hand blinks at the button, and its click calls `on`, bound to `owner`.
    void WaitForPower(engine::Component* owner, std::function<void()> on);
    // On: the switch and the stove's hum fading in, the burners lit, the button on and still.
    void SwitchOn();
    // The heating: its sound, the smoke's puffs and the bubbles.
    void Heat();
    // Done, waiting to be turned off: the hand blinks at the button; its click calls `off`.
    void Arm(engine::Component* owner, std::function<void()> off);
    // Off, finished: the sounds stopped and faded out, no more puffs, the bubbles fading, the
    // button off and still, the burners out, the hint stopped.
    void SwitchOff();

    State state() const { return state_; }
    bool puffing() const { return puffs_ != 0; }
    // The heating loop on its own source; null until the heating.
    engine::AudioSource* heatingSource() const;

    // The blocks of the stove, for a station that still drives its own parts.
    static void Puff(engine::GameObject* smoke, const PuffValues& v);
    // Each bubble after its own random wait, fading in (when `fadeIn`), its frames looping.
    static void PlayBubbles(engine::Transform* container, const std::vector<engine::Sprite>& frames, bool fadeIn);
    // What shows now fades; a bubble still waiting shows up after.
    static void FadeBubbles(engine::Transform* container, float time);
    // The burners under `root` lit or put out.
    static void LightBurners(engine::GameObject* root, bool on);

private:
    engine::Button* Button() const;
    void Listen(engine::Component* owner, std::function<void()> click, bool enabled);
    void BlinkAtButton(float delay);
    void PuffAndRepeat(float after);
    // False, with an error naming the field, when the placement leaves a part the heating uses unset.
    bool Has(const engine::RefBase& part, const char* field, const char* what) const;

    engine::Ref<Sfx> sfx_;
    engine::Ref<Help> help_;
    engine::Ref<engine::AudioSource> heatingSource_;
    State state_ = State::Off;
    long puffs_ = 0;  // the next puff's delayed call
};

}  // namespace game
