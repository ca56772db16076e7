/*
 * Fries the noodles, hands over to the base's seasoning and then lets toppings be switched on and
 * off. OwnTriggerEnter sorts the drops: the oil's pour ends by freeing the noodle plate, the
 * plate's drop schedules the spices, and SaucePoured starts the golden fade. The active flags of
 * the children of toppingsInPan record the choice, and toppingMarks mirror them. OnNextClick turns
 * the pan's noodles into a root object that outlives the scene, which NoodlesEatingScene finds by
 * name.
 */
#include "game/stations/noodles_soup/noodles_frying_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Tween;

void NoodlesFryingScene::Describe(engine::TypeInfo<NoodlesFryingScene>& t) {
    t.Base<SeasoningStation>();
    // No heating here: only the power button and its pictures of the stove.
    for (const char* f : {"powerButton", "onButton", "offButton", "blocker", "sfx", "nextSceneName"}) t.Require(f);
    t.Required("pan", &NoodlesFryingScene::pan);
    t.Required("oilBottle", &NoodlesFryingScene::oilBottle);
    t.Required("noodlesInPan", &NoodlesFryingScene::noodlesInPan);
    t.Required("noodlesFried", &NoodlesFryingScene::noodlesFried);
    t.Required("noodlesOnShelf", &NoodlesFryingScene::noodlesOnShelf);
    t.Required("toppings", &NoodlesFryingScene::toppings);
    t.Required("toppingsInPan", &NoodlesFryingScene::toppingsInPan);
    t.Required("toppingMarks", &NoodlesFryingScene::toppingMarks);
    t.Field("noodlesSound", &NoodlesFryingScene::noodlesSound);
    t.Field("oilSound", &NoodlesFryingScene::oilSound);
    t.Field("toppingSound", &NoodlesFryingScene::toppingSound);
    t.Field("undoSound", &NoodlesFryingScene::undoSound);
    t.Method("ToppingClicked", &NoodlesFryingScene::ToppingClicked);
    t.Method("ShowToppings", &NoodlesFryingScene::ShowToppings);
}
ENGINE_REGISTER(NoodlesFryingScene)

NoodlesFryingScene::NoodlesFryingScene() {
    showHelp = true;
    startValues.findSfx = false;
    stoveValues.setsShowHelp = false;
    handlerValues = HandlerValues::BlockerAndGuard();
    handOffValues.form = Form::NoAnimation;
    seasoningValues = ValuesOf(Seasoner::NoodlesFrying);
}

void NoodlesFryingScene::Start() {
    SeasoningStation::Start();
    const int n = toppingsInPan ? toppingsInPan->childCount() : 0;
    // A mismatch is reported but does not stop the scene. With 5 toppings and 4 marks, the loop
    // below sets marks 0 to 3, and topping 4 still switches, only without a mark.
    if (static_cast<int>(toppingMarks.size()) != n)
        Log::Error(Str("NoodlesFryingScene on \"", gameObject()->Path(), "\": ", toppingMarks.size(),
                       " topping marks for ", n, " toppings; each button needs its own"));
    for (int i = 0; i < n && i < static_cast<int>(toppingMarks.size()); ++i) {
        // Marks take their first state from the toppings, so one that the scene file leaves active
        // starts with its mark lit.
        if (toppingMarks[i]) toppingMarks[i]->SetActive(toppingsInPan->GetChild(i)->gameObject()->activeSelf());
    }
}

void NoodlesFryingScene::PowerButtonClicked() {
    // The stove stays on for the rest of the scene.
    PowerOn(oilBottle.get(), pan.get());
}

void NoodlesFryingScene::OwnTriggerEnter(GameObject*) {
    if (!selectedItem) return;
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Oil") {
        // No prop lock: a drop elsewhere still shows the hint again.
        selectedItem->EnableDrag(false);
        PourOil();
    } else if (held == "Noodles Plate") {
        selectedItem->EnableDrag(false);
        PutNoodlesInPan();
    }
    // Anything else keeps the guard set until it is let go.
}

// ---- the oil

void NoodlesFryingScene::PourOil() {
    // The guard is released in the callback, once the pour is over and the plate can be dragged,
    // not when the pour begins.
    PourBottle(oilBottle.get(), pan->gameObject(), oilSound, itemOutSound, {}, [this] {
        EnableNoodlesPlate();
        isAddingIng = false;
    });
}

void NoodlesFryingScene::EnableNoodlesPlate() {
    blocker->SetActive(false);
    noodlesOnShelf->EnableDrag(true);
    help->ShowHelp(noodlesOnShelf->transform()->position() + kPlateHintFrom, pan->position() + kPanHintTo,
                   kPlateHintDelay);
}

// ---- the noodles

void NoodlesFryingScene::PutNoodlesInPan() {
    sfx->PlaySoundEffect(noodlesSound);
    sfx->PlayVoiceOver();
    // The plate's object is given up here, so no later step may use noodlesOnShelf; the rest of
    // the scene works on noodlesInPan.
    engine::Destroy(noodlesOnShelf->gameObject());
    noodlesInPan->SetActive(true);
    Invoke("ShowSpices", kSpicesDelay);
}

void NoodlesFryingScene::SaucePoured() {
    // The fade has no completion callback, so no step in this class waits for its 5 s.
    Tween::Alpha(noodlesFried.get(), 1, kFryTime);
}

// ---- the toppings

void NoodlesFryingScene::ShowToppings() {
    sfx->PlaySoundEffect(itemInSound, kToppingsDelay);
    // The sound and the slide share kToppingsDelay and so start together at 1 s; the slide ends at
    // 3 s.
    Tween::MoveLocalX(toppings.get(), kToppingsX, kToppingsTime).SetDelay(kToppingsDelay).SetEase(engine::Ease::OutBack);
}

void NoodlesFryingScene::ToppingClicked(int i) {
    // The index comes from outside, so both ends are checked: with 5 children, 0 to 4 pass, while
    // -1 and 5 are logged and change nothing.
    if (i < 0 || i >= toppingsInPan->childCount()) {
        Log::Error(Str("NoodlesFryingScene on \"", gameObject()->Path(), "\": topping ", i, " is not a child of \"",
                       toppingsInPan->gameObject()->Path(), "\", which has ", toppingsInPan->childCount()));
        return;
    }
    GameObject* topping = toppingsInPan->GetChild(i)->gameObject();
    // The new state is read off the topping itself, so there is no separate flag to keep in step.
    // A topping that is on gives false here: it goes off, its mark goes dark and undoSound plays.
    const bool on = !topping->activeSelf();
    topping->SetActive(on);
    if (i < static_cast<int>(toppingMarks.size()) && toppingMarks[i]) toppingMarks[i]->SetActive(on);
    sfx->PlaySoundEffect(on ? toppingSound : undoSound);
    // Reached on each valid tap, including one that takes a topping off.
    ShowNextButton();
}

// ---- on to the eating

void NoodlesFryingScene::OnNextClick() {
    // Noodles kept by an earlier visit that never reached the eating would be found first.
    std::vector<GameObject*> stale;
    engine::World::ForEachRoot([&](GameObject* root) {
        // The pan's own noodles are left out because after a first click they are already a root
        // with this name, and a second click would otherwise destroy them.
        if (root->name() == kFinalNoodles && root != noodlesInPan.get()) stale.push_back(root);
        // Returning true keeps the walk going, so several leftovers are all collected. They are
        // destroyed after it, so the list of roots does not change while it is being walked.
        return true;
    });
    for (GameObject* old : stale) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    noodlesInPan->SetName(kFinalNoodles);
    // The eating scene searches roots only, so under their old parent the noodles would not be
    // found.
    noodlesInPan->transform()->SetParent(nullptr, false);
    // Out of sight while it waits at the root, where every root is drawn.
    noodlesInPan->SetActive(false);
    // Without this the noodles would be unloaded with the scene.
    engine::DontDestroyOnLoad(noodlesInPan.get());
}

}  // namespace game
