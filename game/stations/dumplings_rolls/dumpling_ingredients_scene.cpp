/*
 * Moves three vegetables from the shelf into the bowl, then calls up the spices of the shared
 * seasoning code. Start staggers the idle hops and gives the first hint; each touch then passes
 * through OwnTriggerEnter to PutVegetable, which swaps the dragged vegetable for its counterpart
 * in the bowl, and on to VegeAdded, which counts it in ingCount.
 */
#include "game/stations/dumplings_rolls/dumpling_ingredients_scene.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Tween;

void DumplingIngredientsScene::Describe(engine::TypeInfo<DumplingIngredientsScene>& t) {
    t.Base<SeasoningStation>();
    // These five parts are only named here, not bound to members. The methods below use blocker
    // and sfx without a null test, so they rely on both being set.
    t.Require("spices");
    t.Require("spoon");
    t.Require("mixingScriptObject");
    t.Require("blocker");
    t.Require("sfx");
    t.Required("bowl", &DumplingIngredientsScene::bowl);
    t.Required("garlic", &DumplingIngredientsScene::garlic);
    t.Required("cabbage", &DumplingIngredientsScene::cabbage);
    t.Required("onion", &DumplingIngredientsScene::onion);
    t.Required("shelfIngredients", &DumplingIngredientsScene::shelfIngredients);
    t.Field("garlicSound", &DumplingIngredientsScene::garlicSound);
    t.Field("cabbageSound", &DumplingIngredientsScene::cabbageSound);
    t.Field("onionSound", &DumplingIngredientsScene::onionSound);
}
ENGINE_REGISTER(DumplingIngredientsScene)

DumplingIngredientsScene::DumplingIngredientsScene() {
    showHelp = true;
    startValues.findSfx = false;
    startValues.wirePowerButton = false;
    handlerValues.blocker = true;
    seasoningValues = ValuesOf(Seasoner::Ingredients);
}

void DumplingIngredientsScene::Start() {
    StartStation();
    engine::Transform* shelf = shelfIngredients->transform();
    // The loop below reads children 0 to 2. With only two on the shelf the station has started,
    // but gets neither hops nor a first hint.
    if (shelf->childCount() < kVegetables) {
        engine::Log::Error(engine::Str("DumplingIngredientsScene on \"", gameObject()->Path(), "\": the shelf \"",
                                       shelfIngredients->Path(), "\" holds fewer than three vegetables"));
        return;
    }
    // The vegetables start their idle hops one after another, not all at once.
    for (int i = 0; i < kVegetables; ++i) {
        engine::Ref<Item> item = shelf->GetChild(i)->gameObject()->GetComponent<Item>();
        // The calls come after 0, 0.3 and 0.6 seconds. The vegetable may be gone by then, so the
        // call holds a Ref and tests it.
        Tween::DelayedCall(this, i * kIdleStagger, [item] {
            if (item) item->DoAnimate(true);
        });
    }
    ShowHelp(shelf->GetChild(0)->position(), bowl.get(), kHintFromOffset, kHintToOffset);
}

void DumplingIngredientsScene::OwnTriggerEnter(GameObject*) {
    if (!selectedItem) return;
    // A reference to the object's own name; it stays good through all three tests because
    // PutVegetable hides the object and does not destroy it.
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Garlic") PutVegetable(garlicSound, garlic.get());
    if (held == "Cabbage") PutVegetable(cabbageSound, cabbage.get());
    if (held == "Onion") PutVegetable(onionSound, onion.get());
}

void DumplingIngredientsScene::PutVegetable(const engine::AudioClip& sound, GameObject* inBowl) {
    // Gone from the finger at once, so it cannot go in twice.
    selectedItem->gameObject()->SetActive(false);
    sfx->PlaySoundEffect(sound);
    inBowl->SetActive(true);
    VegeAdded();
}

void DumplingIngredientsScene::VegeAdded() {
    ++ingCount;
    // Equality, so a count that goes on past 3 does not bring the spices out again.
    if (ingCount == kVegetables) ShowSpices();
    // The vegetable went in while held, so no release will take the blocker away.
    blocker->SetActive(false);
    sfx->PlayVoiceOver();
}

}  // namespace game
