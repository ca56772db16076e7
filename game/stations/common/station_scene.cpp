/*
 * Carries a cooking station from scene start to the next scene: items are picked, dropped and
 * hinted at, the stove is lit, the food heats, the stove is turned off and the next button
 * appears. Each phase reads its own block of values, and control passes on through timers, tween
 * completions and the power button, whose click action is swapped along the way. DoneBoiling,
 * TurnOffMachine and ShowNextButton only forward to ArmTurnOff, TurnOff and HandOff, which do the
 * work. The item handlers and the phases share the selected item and showHelp. The pouring and
 * spoon helpers stand beside this path and report back through callbacks.
 */
#include "game/stations/common/station_scene.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/components/wiggle.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kReleaseHintDelay = 1;
constexpr float kArmBlinkDelay = 0.25f;
constexpr float kStoveFadeIn = 2;
constexpr float kSpoonSlide = 0.75f;
}  // namespace

void StationScene::Describe(engine::TypeInfo<StationScene>& t) {
    t.Base<engine::Script>();
    t.Field("powerButton", &StationScene::powerButton);
    t.Field("onButton", &StationScene::onButton);
    t.Field("offButton", &StationScene::offButton);
    t.Field("smoke", &StationScene::smoke);
    t.Field("waterBubbles", &StationScene::waterBubbles);
    t.Field("waterBubbleSprites", &StationScene::waterBubbleSprites);
    t.Field("oilBubbles", &StationScene::oilBubbles);
    t.Field("oilBubbleSprites", &StationScene::oilBubbleSprites);
    t.Field("progressBar", &StationScene::progressBar);
    t.Field("progressBarFiller", &StationScene::progressBarFiller);
    t.Field("progressBarFillerItem", &StationScene::progressBarFillerItem);
    t.Field("blocker", &StationScene::blocker);
    t.Required("settingsButton", &StationScene::settingsButton);
    t.Required("help", &StationScene::help);
    t.Field("sfx", &StationScene::sfx);
    t.Field("nextSceneName", &StationScene::nextSceneName);
    t.Field("itemPickSound", &StationScene::itemPickSound);
    t.Field("itemDropSound", &StationScene::itemDropSound);
    t.Field("switchSound", &StationScene::switchSound);
    t.Field("stoveSound", &StationScene::stoveSound);
    t.Field("boilingSound", &StationScene::boilingSound);
    t.Field("frySound", &StationScene::frySound);

    t.Message("SetSelectedItem", &StationScene::SetSelectedItem);
    t.Message("ItemReleased", &StationScene::ItemReleased);
    using ByName = void (StationScene::*)(GameObject*);
    // Listen uses a second form that also takes the held item, so the cast picks the one-argument
    // overload; a bare member pointer would be ambiguous.
    t.Message("ItemOnTriggerEnter", static_cast<ByName>(&StationScene::ItemOnTriggerEnter));
    t.Message("ItemOnTriggerExit", static_cast<ByName>(&StationScene::ItemOnTriggerExit));
    // SmokeAnimation and ShowNextButton are started further down by these very strings, so a
    // rename has to change both places.
    t.Method("PowerButtonClicked", &StationScene::PowerButtonClicked);
    t.Method("TurnOffMachine", &StationScene::TurnOffMachine);
    t.Method("SmokeAnimation", &StationScene::SmokeAnimation);
    t.Method("DoneBoiling", &StationScene::DoneBoiling);
    t.Method("ShowNextButton", &StationScene::ShowNextButton);
    t.Method("OnNextClick", &StationScene::OnNextClick);
}
ENGINE_REGISTER(StationScene)

bool StationScene::Has(const engine::RefBase& ref, const char* field, const char* block) const {
    // A false result has already been logged with the station, block and field, so the caller can
    // simply stop.
    if (ref.Raw()) return true;
    Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": ", block, " needs `", field,
                   "`, which the scene does not set"));
    return false;
}

Item* StationScene::HolderItem(GameObject* holder, bool inactiveToo) {
    if (!holder) return nullptr;
    // An Item on the holder itself wins. Otherwise the last one in the list from beneath is taken,
    // so of two children the second is returned; null means there is none.
    if (auto* own = holder->GetComponent<Item>()) return own;
    const auto beneath = holder->GetComponentsInChildren<Item>(inactiveToo);
    return beneath.empty() ? nullptr : beneath.back();
}

void StationScene::NameEmptyHolders(const std::vector<engine::Ref<GameObject>>& holders, const char* what,
                                    bool inactiveToo) const {
    // A null entry is named as well, since HolderItem gives null for it. The number logged is the
    // zero-based place in the list, and the list itself is left as it is.
    for (size_t i = 0; i < holders.size(); ++i) {
        if (!HolderItem(holders[i].get(), inactiveToo))
            Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": ", what, " ", i,
                           " is not an Item and holds none; it cannot be offered"));
    }
}

Item* StationScene::selected() const {
    return selectedItem.get();
}

engine::AudioSource* StationScene::heatingSource() const {
    return boilingAudio.get();
}

const engine::AudioClip& StationScene::HeatingClip() const {
    // StartHeating and TurnOff both ask here, so the sound faded out is the one that was started
    // as long as the medium stays the same.
    return heatingValues.medium == Medium::Water ? boilingSound : frySound;
}

Transform* StationScene::BubbleContainer(Medium medium) const {
    return medium == Medium::Water ? waterBubbles.get() : oilBubbles.get();
}

// Logs either failure under `block` and returns null, so callers only skip their step.
engine::Button* StationScene::PowerButton(const char* block) {
    // A station that wires the stove declares it with RequireStove; one that forgot is named.
    if (!powerButton) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": ", block,
                       " needs `powerButton`; a station on the stove declares RequireStove"));
        return nullptr;
    }
    // powerButton is the picture whose sprite changes; the clickable Button is a separate
    // component expected on the same object.
    auto* button = powerButton->gameObject()->GetComponent<engine::Button>();
    if (!button)
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": ", block, ": the power button \"",
                       powerButton->gameObject()->Path(), "\" has no Button"));
    return button;
}

// ---- scene start

void StationScene::Start() {
    StartStation();
}

void StationScene::StartStation() {
    // Only for a station whose scene does not give it.
    if (startValues.findSfx && !sfx) {
        GameObject* go = GameObject::Find("Sfx");
        Sfx* found = go ? go->GetComponent<Sfx>() : nullptr;
        if (found) {
            sfx = found;
        } else {
            Log::Error(Str(Type().name, " on \"", gameObject()->Path(),
                           "\": no scene object \"Sfx\" with an Sfx to play the station's sounds"));
        }
    }
    // A station on the kit wires its Stove itself.
    if (startValues.wirePowerButton && powerButton) {
        BlinkAtPowerButton(startValues.blinkDelay);
        SetPowerButtonAction(&StationScene::PowerButtonClicked, true);
    }
}

// Replaces whatever a click did before. The old listeners go first, so one click cannot both
// switch on and turn off; listeners added from elsewhere go with them. Without a Button nothing
// changes.
void StationScene::SetPowerButtonAction(void (StationScene::*action)(), bool enabled) {
    engine::Button* button = PowerButton("the power button");
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this, action] { (this->*action)(); });
    button->SetEnabled(enabled);
}

void StationScene::BlinkAtPowerButton(float delay) {
    if (!powerButton) return;  // named by PowerButton
    // The help object itself is moved to the button, so it has to be in place before the blink is
    // started.
    help->transform()->SetPosition(powerButton->transform()->position() + kPowerHandOffset);
    help->ShowBlinkHelp(delay);
}

// ---- pick and drop, prop lock, pause, hint path

void StationScene::SetSelectedItem(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemPickSound);
    // ItemReleased does not clear this, so ResetProps, OnApplicationPause and HandOff act on the
    // last item picked, even when it is no longer held.
    selectedItem = item;
    help->StopHelp();
    // Up while the item is held; ItemReleased lowers it under the same flag. A station that sets
    // the flag must also have `blocker` set.
    if (handlerValues.blocker) blocker->SetActive(true);
}

void StationScene::ItemReleased(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemDropSound);
    // ResetProps turns showHelp off, so a drop after it does not bring the hint back.
    if (showHelp) help->ShowHelp(kReleaseHintDelay);
    if (handlerValues.blocker) blocker->SetActive(false);
    // Decides whether a release lifts isAddingIng. None leaves it alone, Always clears it, and
    // ItemNamed clears it for one item only: with guardItem "Salt", releasing "Pepper" leaves it
    // set.
    switch (handlerValues.guard) {
        case Guard::None:
            break;
        case Guard::Always:
            isAddingIng = false;
            break;
        case Guard::ItemNamed:
            if (item && item->gameObject()->name() == handlerValues.guardItem) isAddingIng = false;
            break;
    }
}

void StationScene::ItemOnTriggerEnter(GameObject*) {}

void StationScene::ItemOnTriggerExit(GameObject*) {}

// Routes the item's own events to this station's handlers, bound to the station. Enter and exit go
// to the forms that also receive the held item, unlike the messages registered by name.
void StationScene::Listen(Item* item) {
    item->picked.AddListener(this, [this](Item* held) { SetSelectedItem(held); });
    item->released.AddListener(this, [this](Item* held) { ItemReleased(held); });
    item->entered.AddListener(this, [this](Item* held, GameObject* met) { ItemOnTriggerEnter(held, met); });
    item->left.AddListener(this, [this](Item* held, GameObject* met) { ItemOnTriggerExit(held, met); });
}

void StationScene::Offer(Item* item, Transform* target, const HintPath& hint) {
    item->EnableDrag(true);
    ShowHelp(item->transform()->position(), target, hint);
}

void StationScene::ResetProps() {
    showHelp = false;
    help->StopHelp();
    if (selectedItem) selectedItem->EnableDrag(false);
}

void StationScene::OnApplicationPause(bool) {
    // The pause flag is ignored, so the call acts the same whatever its value. An item whose drag
    // is off is left where it is, which keeps a locked prop from being sent back.
    if (!handlerValues.resetOnPause) return;
    if (selectedItem && selectedItem->canDrag) selectedItem->Reset();
}

void StationScene::ShowHelp(Vec3 fromPos, Transform* to, Vec3 fromOffset, Vec3 toOffset) {
    // This form checks the target, then adds the station's usual delay. The HintPath form below
    // reads the target's position at once, so its callers, Offer among them, must pass one that is
    // set.
    if (!to) {
        Log::Error(
            Str(Type().name, " on \"", gameObject()->Path(), "\": the hint path has no object to end at"));
        return;
    }
    ShowHelp(fromPos, to, {fromOffset, toOffset, handlerValues.helpPathDelay});
}

void StationScene::ShowHelp(Vec3 fromPos, Transform* to, const HintPath& hint) {
    const Vec3 end = to->position();
    // The start takes the whole offset, but the end is shifted in X and Y only and keeps the
    // target's Z. A target at (10, 20, 5) with `to` of x 3 and y -4 ends the path at (13, 16, 5).
    help->ShowHelp(fromPos + hint.from, Vec3(end.x + hint.to.x, end.y + hint.to.y, end.z), hint.delay, false);
}

// ---- the stove

void StationScene::SwitchOnStove() {
    if (!sfx) return;
    sfx->PlaySoundEffect(switchSound);
    sfx->PlaySoundEffectFade(stoveSound, 0, 1, kStoveFadeIn, true);
}

void StationScene::LightBurners(bool on) {
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return;
    // Every root of the scene is passed on, so burners need not sit beneath this station.
    for (const auto& root : scene->roots()) Stove::LightBurners(root.get(), on);
}

// Lights the stove, then frees the first prop and shows its way to the target. Prop and target are
// checked last, so when one is missing the stove is still on and only the drag and the hint are
// left out.
void StationScene::PowerOn(Item* prop, Transform* target) {
    SwitchOnStove();
    LightBurners(true);
    if (!stoveValues.powerButton) {
        // Nothing to show the power on.
    } else if (engine::Button* button = PowerButton("switching the stove on")) {
        powerButton->sprite = onButton;
        // No second click can repeat the power-on; ArmTurnOff enables the button again with its
        // new action.
        button->SetEnabled(false);
    }
    // Ends the blink at the power button before the prop's path hint is asked for.
    help->StopHelp();
    if (stoveValues.setsShowHelp) showHelp = true;
    if (!prop || !target) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": switching the stove on needs ",
                       !prop ? "the first prop" : "the prop's target", ", which the scene does not set"));
        return;
    }
    prop->EnableDrag(true);
    help->ShowHelp(prop->transform()->position() + stoveValues.propOffset,
                   target->position() + stoveValues.targetOffset, stoveValues.hintDelay);
}

void StationScene::PowerButtonClicked() {
    Log::Error(Str(Type().name, " on \"", gameObject()->Path(),
                   "\": the power button was clicked, but this station has no power-on"));
}

// Starts the parts of the heating that heatingValues asks for, each independent of the others. The
// end can come from the full bar, through doneWhenBarFull, or from doneCall after doneDelay; a
// station that sets both gets both calls.
void StationScene::StartHeating() {
    const HeatingValues& v = heatingValues;
    if (sfx) {
        // A main fade-in takes precedence over loopSound, which is then not looked at.
        if (v.mainFadeIn > 0) {
            // What the main source played (the stove's hum) gives way to the frying.
            sfx->StopSoundEffect();
            sfx->PlaySoundEffectFade(HeatingClip(), 0, 1, v.mainFadeIn, true);
        } else if (v.loopSound) {
            // Of the three ways to play, only this one keeps the source, for heatingSource() to
            // return.
            boilingAudio = sfx->PlaySoundEffect(HeatingClip(), true);
        } else {
            sfx->PlaySoundEffect(HeatingClip());
        }
    }
    if (v.puffs) InvokeRepeating("SmokeAnimation", v.puffDelay, v.puffPeriod);
    if (v.bar) {
        engine::TweenHandle filler = RunProgressBar(v.barTime, v.fillerEnd, v.fillerItemEnd);
        // Bound to the station, so the bar filling up does not call into one that is gone.
        if (v.doneWhenBarFull) filler.OwnedBy(this).OnComplete([this] { DoneBoiling(); });
    }
    if (v.bubbles) {
        if (v.bubblesDelay > 0) {
            // Copied for the wait, so a change to heatingValues before the delay is over does not
            // alter these bubbles.
            const Medium medium = v.medium;
            const bool fadeIn = v.bubblesFadeIn;
            Tween::DelayedCall(this, v.bubblesDelay,
                               [this, medium, fadeIn] { PlayBubbleAnimation(medium, fadeIn); });
        } else {
            PlayBubbleAnimation(v.medium, v.bubblesFadeIn);
        }
    }
    if (!v.doneCall.empty()) Invoke(v.doneCall, v.doneDelay);
}

// Both slides take the same time, so filler and icon arrive together. They start from where they
// stand, with no reset, so a second run goes on from the first one's end. The caller binds the
// returned handle to an owner if it needs one.
engine::TweenHandle StationScene::RunProgressBar(float time, float fillerEnd, float itemEnd) {
    progressBar->SetActive(true);
    engine::TweenHandle filler = Tween::MoveLocalX(progressBarFiller, fillerEnd, time);
    Tween::MoveLocalX(progressBarFillerItem, itemEnd, time);
    return filler;
}

void StationScene::PlayBubbleAnimation(Medium medium, bool fadeIn) {
    Stove::PlayBubbles(BubbleContainer(medium), medium == Medium::Water ? waterBubbleSprites : oilBubbleSprites,
                       fadeIn);
}

void StationScene::FadeBubbles(Medium medium, float time) {
    Stove::FadeBubbles(BubbleContainer(medium), time);
}

// Expects each piece to hold its picture as first child, and the picture to hold as its own first
// child the layer that fades in. A piece without children is skipped; a missing Wiggle or layer
// drops only that effect.
void StationScene::FryPieces(Transform* pieces, float time) {
    for (int i = 0; i < pieces->childCount(); ++i) {
        Transform* piece = pieces->GetChild(i);
        if (piece->childCount() == 0) continue;
        Transform* picture = piece->GetChild(0);
        if (auto* jiggle = picture->gameObject()->GetComponent<Wiggle>()) jiggle->StartWiggle();
        if (picture->childCount() > 0) Tween::Alpha(picture->GetChild(0)->gameObject(), 1, time);
    }
}

// Stops the wiggling only: the layer that FryPieces faded in keeps its alpha, and a fade still
// under way is not cancelled.
void StationScene::StopFryingPieces(Transform* pieces) {
    for (int i = 0; i < pieces->childCount(); ++i) {
        Transform* piece = pieces->GetChild(i);
        if (piece->childCount() == 0) continue;
        if (auto* jiggle = piece->GetChild(0)->gameObject()->GetComponent<Wiggle>()) jiggle->StopWiggle();
    }
}

void StationScene::SmokeAnimation() {
    // The repeating timer calls by name and passes nothing, so the values come from the member;
    // SmokePuff takes any other set.
    SmokePuff(smokeValues);
}

void StationScene::SmokePuff(const SmokeValues& v) {
    Stove::Puff(smoke, v);
}

void StationScene::DoneBoiling() {
    ArmTurnOff();
}

// Gives the power button its second role: it blinks, and its click now runs TurnOffMachine. The
// bar is hidden whether or not StartHeating ran it, so `progressBar` must be set in a station that
// comes through here.
void StationScene::ArmTurnOff() {
    BlinkAtPowerButton(kArmBlinkDelay);
    SetPowerButtonAction(&StationScene::TurnOffMachine, true);
    progressBar->SetActive(false);
}

void StationScene::TurnOffMachine() {
    TurnOff();
}

void StationScene::TurnOff() {
    const TurnOffValues& v = turnOffValues;
    if (sfx) {
        // The stops come before the click and the fades, or they would silence the sounds just
        // started.
        if (v.stop == Stop::All) sfx->StopAllSoundEffect();
        if (v.stop == Stop::MainOnly) sfx->StopSoundEffect();
        if (v.switchSound) sfx->PlaySoundEffect(switchSound);
        if (v.fade == Fade::HeatingSound) sfx->PlaySoundEffectFade(HeatingClip(), 1, 0, v.fadeTime, false);
        if (v.fade == Fade::StoveSound) sfx->PlaySoundEffectFade(stoveSound, 1, 0, v.fadeTime, false);
    }
    if (v.burnersOut) LightBurners(false);
    // The puffs StartHeating set going repeat until they are cancelled by this same name.
    if (v.cancelPuffs) CancelInvoke("SmokeAnimation");
    // Uses the sound's fade time, so bubbles and sound die away together.
    if (v.fadeBubbles) FadeBubbles(heatingValues.medium, v.fadeTime);
    if (v.buttonOff) {
        if (engine::Button* button = PowerButton("turning the stove off")) {
            powerButton->sprite = offButton;
            // A further click would run the turn-off again and schedule a second next button.
            button->SetEnabled(false);
        }
    }
    help->StopHelp();
    // Counted from now, not from the end of the fades: with fadeTime 2 and nextButtonDelay 1, the
    // next button is called for halfway through the fade.
    Invoke("ShowNextButton", v.nextButtonDelay);
}

// ---- hand-off

void StationScene::ShowNextButton() {
    HandOff();
}

void StationScene::HandOff() {
    const HandOffValues& v = handOffValues;
    if (v.resetSelectedItem && selectedItem) selectedItem->Reset();
    if (v.showAdOnLoad) Constants::showAdOnLoad = true;
    // The station's own value wins; the name set in the scene is used only when that one is empty.
    const std::string& scene = v.nextScene.empty() ? nextSceneName : v.nextScene;
    if (scene.empty()) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(),
                       "\": the next button needs `nextSceneName`, which the scene does not set"));
        return;
    }
    // Only AnimateVoiceOver passes the third argument; the other two forms leave it at its
    // default.
    switch (v.form) {
        case Form::AnimateVoiceOver:
            settingsButton->ShowNextButton(scene, true, true);
            break;
        case Form::Animate:
            settingsButton->ShowNextButton(scene, true);
            break;
        case Form::NoAnimation:
            settingsButton->ShowNextButton(scene, false);
            break;
    }
}

void StationScene::PourJug(Item* jug, GameObject* water, const engine::AudioClip& sound,
                           const engine::Sprite& emptySprite, const PourValues& v, std::function<void()> poured) {
    PourJug(this, sfx.get(), jug, water, sound, emptySprite, v, std::move(poured));
}

// Takes owner and sound player as arguments, so a script other than this station can pour with it.
// Owner, player, jug and water are dereferenced straight away, so none may be null.
void StationScene::PourJug(engine::Script* owner, Sfx* player, Item* jug, GameObject* water,
                           const engine::AudioClip& sound, const engine::Sprite& emptySprite, const PourValues& v,
                           std::function<void()> poured) {
    // Filled by position, so the order must follow the fields of Pour. Two neighbouring floats
    // swapped there would still compile and pour with the wrong numbers.
    const Pour pour{v.tilt,     v.tiltTime, v.fullLevel,  v.pourDelay, v.fillTime, v.voiceOverAtHome,
                    v.grows,    v.soundDelay, v.resetAfter, sound,       emptySprite};
    pour.Run(*owner, *player, *jug, *water, std::move(poured));
}

// Passes play from this station to the stirring controller: the spoon slides in, then reports to
// `script`, which wakes as this station goes inactive. `arrived` may be empty.
void StationScene::HandOverSpoon(GameObject* spoon, GameObject* script, const engine::AudioClip& inSound,
                                 const SpoonValues& v, std::function<void()> arrived) {
    if (!spoon || !script) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the spoon hand-off needs ",
                       spoon ? "the stirring controller's object" : "the spoon"));
        return;
    }
    if (sfx) sfx->PlaySoundEffect(inSound, v.soundDelay);
    // The slide outlasts this call, so both objects are held as Refs and tested again on arrival.
    engine::Ref<GameObject> tool(spoon), to(script);
    Tween::MoveLocalX(spoon, v.x, kSpoonSlide)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(v.delay)
        .OwnedBy(this)
        .OnComplete([this, tool, to, arrived = std::move(arrived)] {
            // Runs while this station is still active, and before the check below, so it happens
            // even when the hand-off then stops.
            if (arrived) arrived();
            Item* item = tool ? tool->GetComponent<Item>() : nullptr;
            if (!item || !to) {
                Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the spoon hand-off needs an Item on the spoon"));
                return;
            }
            // Its rest is here now, even if a finger takes it before the stirring starts.
            item->ResetStartPosition();
            item->SetSceneManager(to.get());
            to->SetActive(true);
            // Comes last, once the spoon reports to the new controller and that one is awake, so
            // the spoon is not left with a switched-off manager.
            gameObject()->SetActive(false);
        });
}

void StationScene::PourBottle(Item* bottle, GameObject* pan, const engine::AudioClip& sound,
                              const engine::AudioClip& outSound, const OilPourValues& v,
                              std::function<void()> poured) {
    // With no parts named, the pan's "Oil" is what grows, and no swirl or bottle level moves.
    PourBottle(bottle, pan, PourParts{}, sound, outSound, v, std::move(poured));
}

void StationScene::PourBottle(Item* bottle, GameObject* pan, const PourParts& parts, const engine::AudioClip& sound,
                              const engine::AudioClip& outSound, const OilPourValues& v,
                              std::function<void()> poured) {
    // Works on a copy so the station's values stay untouched. Any clips set in `v` are replaced by
    // the two arguments, even when those are empty.
    BottlePour pour = v;
    pour.sound = sound;
    pour.outSound = outSound;
    // Sound player, bottle and pan are passed as references, so all three must be set here,
    // although other steps of the station can do without sfx.
    pour.Run(*this, *sfx, *bottle, *pan, parts, std::move(poured));
}

void StationScene::TipProp(Item* prop, Vec3 at, float tilt, float time, std::function<void()> tipped) {
    // The prop jumps to `at`, in its parent's space, and only the tilt is animated. OutBack swings
    // past the angle and returns, so `tipped` follows once the prop has settled at `tilt`.
    prop->transform()->SetLocalPosition(at);
    Tween::RotateZ(prop->gameObject(), tilt, time)
        .SetEase(engine::Ease::OutBack)
        .OwnedBy(this)
        .OnComplete(std::move(tipped));
}

}  // namespace game
