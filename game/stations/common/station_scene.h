#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/tween/tween_handle.h"
#include "game/stations/common/pour.h"
#include "game/stations/common/stove.h"

namespace engine {
template <typename T>
class TypeInfo;
class AudioSource;
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Help;
class Item;
class SettingsButton;
class Sfx;

// What every station controller shares: the sound player, the hint hand, the blocker, the pick
// and drop handlers of the items it listens to, the prop lock, the pause handler, the hint path
// and the next button. A station places what else it uses (the stove, the bar) and keeps a
// value for its pours; it adds only its own steps.
//
// A station not yet on that kit still drives the stove, the bar and the pours through the
// blocks further below, with its `*Values` set in its constructor, and hears its items by name.
class StationScene : public engine::Script {
    ENGINE_COMPONENT(StationScene)

public:
    static constexpr engine::Vec3 kPowerHandOffset = Stove::kPowerHandOffset;

    enum class Medium { Water, Oil };
    enum class Guard { None, Always, ItemNamed };
    using Stop = Stove::Stop;
    using Fade = Stove::Fade;
    enum class Form { AnimateVoiceOver, Animate, NoAnimation };

    // A hint path: from a point (or a prop) plus `from` to a target plus `to`, whose own depth the
    // end keeps, after `delay`.
    struct HintPath {
        engine::Vec3 from;
        engine::Vec3 to;
        float delay = 0.5f;
    };

    // Every default below is the boiling-water station's.
    struct StartValues {
        bool findSfx = true;          // take the Sfx of the scene object "Sfx"
        bool wirePowerButton = true;  // hand blinking at the button, clicks go to PowerButtonClicked
        float blinkDelay = 0.7f;
    };
    struct StoveValues {
        engine::Vec3 propOffset{-0.6f, -0.85f, 0};
        engine::Vec3 targetOffset{-1, -0.25f, 0};
        float hintDelay = 1.5f;
        bool setsShowHelp = true;
        bool powerButton = true;  // false: a machine that is on by itself, with no button to show it
    };
    struct HeatingValues {
        Medium medium = Medium::Water;  // boilingSound, waterBubbles; or frySound, oilBubbles
        bool loopSound = true;          // on a source of its own kept in boilingAudio; else once
        float mainFadeIn = 0;           // above 0: looping on the main source instead, fading in this long
        bool puffs = true;
        float puffDelay = 1, puffPeriod = 4;
        bool bar = true;
        float barTime = 8, fillerEnd = 0, fillerItemEnd = 177;
        bool bubbles = true;
        float bubblesDelay = 0;
        bool bubblesFadeIn = true;
        std::string doneCall = "DoneBoiling";  // empty: the station arms the turn-off itself
        float doneDelay = 9;
        bool doneWhenBarFull = false;  // the full bar calls DoneBoiling, instead of the timer
    };
    using SmokeValues = Stove::PuffValues;
    struct TurnOffValues {
        Stop stop = Stop::All;
        bool switchSound = true;
        Fade fade = Fade::HeatingSound;
        float fadeTime = 2;
        bool cancelPuffs = true;
        bool fadeBubbles = true;
        bool buttonOff = true;
        bool burnersOut = true;  // false: the stove is left on, still cooking
        float nextButtonDelay = 2.05f;
    };
    struct HandOffValues {
        std::string nextScene;  // empty: the scene's nextSceneName
        Form form = Form::AnimateVoiceOver;
        bool showAdOnLoad = false;
        bool resetSelectedItem = false;
    };
    // The jug pour's numbers for a station that pours through PourJug; the kit's Pour carries
    // them with its sound and empty picture.
    struct PourValues {
        float tilt = 70, tiltTime = 0.75f;
        float fullLevel = 40;
        float pourDelay = 0.9f, fillTime = 3.5f;
        bool voiceOverAtHome = false;
        bool grows = false;
        float soundDelay = -1;
        bool resetAfter = true;
    };
    // The spoon sliding in before a stirring controller of the same scene takes over.
    struct SpoonValues {
        float soundDelay = 1.2f;
        float x = 10;  // its local X once in
        float delay = 1.15f;
    };
    using OilPourValues = BottlePour;
    using PourParts = BottlePour::Parts;
    struct HandlerValues {
        bool blocker = false;  // shown while an item is held
        Guard guard = Guard::None;
        std::string guardItem;  // the released item's name for Guard::ItemNamed
        bool resetOnPause = true;
        float helpPathDelay = 0.5f;

        // The blocker while an item is held, the guard freed by every release, and no pause
        // handler: the frying and the rice making stations' handlers.
        static HandlerValues BlockerAndGuard() {
            HandlerValues v;
            v.blocker = true;
            v.guard = Guard::Always;
            v.resetOnPause = false;
            return v;
        }
    };

    // Set in the scene. `help` and `settingsButton` are required of every station, and `sfx` of
    // one on the kit (RequireFrame); a station on the old stove blocks declares the stove's
    // parts with RequireStove.
    engine::Ref<engine::Image> powerButton;  // its object also carries the button
    engine::Sprite onButton;
    engine::Sprite offButton;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::Transform> waterBubbles;
    std::vector<engine::Sprite> waterBubbleSprites;
    engine::Ref<engine::Transform> oilBubbles;
    std::vector<engine::Sprite> oilBubbleSprites;
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::GameObject> progressBarFiller;
    engine::Ref<engine::GameObject> progressBarFillerItem;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<SettingsButton> settingsButton;
    engine::Ref<Help> help;
    engine::Ref<Sfx> sfx;
    std::string nextSceneName;
    engine::AudioClip itemPickSound;
    engine::AudioClip itemDropSound;
    engine::AudioClip switchSound;
    engine::AudioClip stoveSound;
    engine::AudioClip boilingSound;
    engine::AudioClip frySound;

    // Scene start block.
    void Start() override;
    // Pause handler: a held prop that can still be dragged goes back to its start.
    void OnApplicationPause(bool paused) override;

    // Pick and drop handlers, for the items the station listens to and for those that still
    // send their messages by name.
    virtual void SetSelectedItem(Item* item);
    virtual void ItemReleased(Item* item);
    // An item the station listens to met a listed object; nothing by default.
    virtual void ItemOnTriggerEnter(Item* held, engine::GameObject* interactWith) {}
    virtual void ItemOnTriggerExit(Item* held, engine::GameObject* interactWith) {}
    // The same sent by name, of the held item.
    virtual void ItemOnTriggerEnter(engine::GameObject* interactWith);
    virtual void ItemOnTriggerExit(engine::GameObject* interactWith);

    // The power button's two actions, wired by code.
    virtual void PowerButtonClicked();
    virtual void TurnOffMachine();

    // Reached by name through delayed and repeating calls.
    virtual void SmokeAnimation();
    virtual void DoneBoiling();
    virtual void ShowNextButton();
    // Bound in the scene to the settings button's next click; nothing by default.
    virtual void OnNextClick() {}

    Item* selected() const;
    bool helpOnRelease() const { return showHelp; }
    bool addingIng() const { return isAddingIng; }
    engine::AudioSource* heatingSource() const;

protected:
    StationScene() = default;

    // In a station's Describe: the frame's services its scene must give, checked as it loads —
    // the sound player, and the blocker for a station that shows one.
    template <typename T>
    static void RequireFrame(engine::TypeInfo<T>& t, bool withBlocker = false) {
        t.Require("sfx");
        if (withBlocker) t.Require("blocker");
    }

    // The item's events reach this station's pick, drop and trigger handlers, bound to it.
    void Listen(Item* item);
    // A prop on offer: it may be picked up now, and the hint runs from it to `target`.
    void Offer(Item* item, engine::Transform* target, const HintPath& hint);
    // Prop lock: no more hints on release, the held prop frozen.
    void ResetProps();
    // Hint from a point to an object; the end keeps the object's own depth.
    void ShowHelp(engine::Vec3 fromPos, engine::Transform* to, const HintPath& hint);
    void HandOff();

    // ---- the blocks of a station not yet on the kit

    StartValues startValues;
    StoveValues stoveValues;
    HeatingValues heatingValues;
    SmokeValues smokeValues;
    TurnOffValues turnOffValues;
    HandOffValues handOffValues;
    HandlerValues handlerValues;
    SpoonValues spoonValues;

    // In a station's Describe: the parts the stove blocks use must be set in its scene (the
    // power button and its pictures, the bar, the smoke, the bubbles of `medium`).
    // A stove without bubbles (`bubbles` false) needs none of them.
    template <typename T>
    static void RequireStove(engine::TypeInfo<T>& t, Medium medium = Medium::Water, bool bubbles = true) {
        for (const char* f : {"powerButton", "onButton", "offButton", "progressBar", "progressBarFiller",
                              "progressBarFillerItem", "smoke"})
            t.Require(f);
        if (!bubbles) return;
        t.Require(medium == Medium::Water ? "waterBubbles" : "oilBubbles");
        t.Require(medium == Medium::Water ? "waterBubbleSprites" : "oilBubbleSprites");
    }

    // The blocks, each with the values above.
    void StartStation();
    // Replaces the power button's click listeners with `action` and enables or disables it.
    void SetPowerButtonAction(void (StationScene::*action)(), bool enabled);
    void BlinkAtPowerButton(float delay);
    void ShowHelp(engine::Vec3 fromPos, engine::Transform* to, engine::Vec3 fromOffset,
                  engine::Vec3 toOffset);
    // Switch sound and the stove loop fading in.
    void SwitchOnStove();
    // Every StoveBurner in the station's scene lit or put out.
    void LightBurners(bool on);
    // The whole power-on: stove on, button on and disabled, `prop` draggable, hint to `target`.
    void PowerOn(Item* prop, engine::Transform* target);
    void StartHeating();
    // Filler and its icon slide to their ends; returns the filler's tween.
    engine::TweenHandle RunProgressBar(float time, float fillerEnd, float itemEnd);
    void PlayBubbleAnimation(Medium medium, bool fadeIn = true);
    void PlayWaterBubbleAnimation() { PlayBubbleAnimation(Medium::Water); }
    void PlayOilBubbleAnimation() { PlayBubbleAnimation(Medium::Oil); }
    void FadeBubbles(Medium medium, float time);
    // Each child of `pieces` holds a picture with a Wiggle whose first child is its cooked overlay:
    // the pictures jiggle while the overlays fade in over `time`; and the jiggling stopped.
    static void FryPieces(engine::Transform* pieces, float time);
    static void StopFryingPieces(engine::Transform* pieces);
    void SmokePuff(const SmokeValues& v);
    void ArmTurnOff();
    void TurnOff();
    // Tips `jug` where it stands, plays its stream and `sound` while `water` rises to its full
    // level, then tips it back home (showing `emptySprite`, when set) and calls `poured`.
    void PourJug(Item* jug, engine::GameObject* water, const engine::AudioClip& sound,
                 const engine::Sprite& emptySprite, const PourValues& v, std::function<void()> poured);

    // Slides `spoon` in with `inSound`; once it is there `arrived` runs, the spoon's Item reports
    // to `script`, `script` is switched on and this controller's object off.
    void HandOverSpoon(engine::GameObject* spoon, engine::GameObject* script, const engine::AudioClip& inSound,
                       const SpoonValues& v, std::function<void()> arrived = {});

    // Pours `bottle` into `pan` (a child "Oil" scaled down) with `sound` and `outSound`, then puts
    // the bottle home hidden and calls `poured`. Gone with the controller, or with the bottle.
    void PourBottle(Item* bottle, engine::GameObject* pan, const engine::AudioClip& sound,
                    const engine::AudioClip& outSound, const OilPourValues& v, std::function<void()> poured);
    // The same into `parts.layer`, with the swirl and the sinking level when they are set.
    void PourBottle(Item* bottle, engine::GameObject* pan, const PourParts& parts, const engine::AudioClip& sound,
                    const engine::AudioClip& outSound, const OilPourValues& v, std::function<void()> poured);

    // Stands the carried `prop` at `at` (local to what it is carried on) and tips it by `tilt`
    // degrees, easing out back; `tipped` once it has: a plate or pot emptied into another.
    void TipProp(Item* prop, engine::Vec3 at, float tilt, float time, std::function<void()> tipped);
public:
    // The same pour for a controller that is not a station on the stove (a panel of one).
    static void PourJug(engine::Script* owner, Sfx* sfx, Item* jug, engine::GameObject* water,
                        const engine::AudioClip& sound, const engine::Sprite& emptySprite, const PourValues& v,
                        std::function<void()> poured);

protected:
    // A holder of a prop on offer: its own Item, or the last one beneath it (inactive ones too
    // when `inactiveToo`); null when it holds none.
    static Item* HolderItem(engine::GameObject* holder, bool inactiveToo);
    // At the start: names each of `holders` that is no Item and holds none (`what` 0, 1, ...).
    void NameEmptyHolders(const std::vector<engine::Ref<engine::GameObject>>& holders, const char* what,
                          bool inactiveToo) const;

    const engine::AudioClip& HeatingClip() const;
    engine::Transform* BubbleContainer(Medium medium) const;
    // The power button's button; an error naming the field when there is none.
    engine::Button* PowerButton(const char* block);
    // False, with an error naming the field and the block, when a reference is not set. Fields
    // a station always needs are declared Required instead and need no check.
    bool Has(const engine::RefBase& ref, const char* field, const char* block) const;

    engine::Ref<Item> selectedItem;
    bool showHelp = false;
    bool isAddingIng = false;
    engine::Ref<engine::AudioSource> boilingAudio;
};

}  // namespace game
