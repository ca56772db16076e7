/*
 * Builds the rice dish as a sequence counted by currentIngNum. The rice bowl's touch calls
 * RiceIntoPan, which brings in the first pair of vegetables; each vegetable put in the pan then
 * leads through a delayed EnableNextItem to its partner, to a new pair or, after the last one, to
 * the spices. From there the inherited seasoning code takes over and comes back here through
 * SaucePoured and OnNextClick. Only one vegetable at a time is made draggable, even though two are
 * in view.
 */
#include "game/stations/rice_chicken/rice_making_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Tween;

namespace {
constexpr float kSlideTime = 0.75f;
constexpr float kSlideDelay = 0.5f;
constexpr float kInSoundDelay = 0.7f;
constexpr float kOutSoundDelay = 1.15f;
constexpr float kNextItemDelay = 0.15f;
constexpr float kSpicesDelay = 0.5f;
constexpr float kFriedFade = 5;
}  // namespace

// The fields in the loop are inherited and so required by name. EnableNextItem has to be
// registered because PutIngredient starts it through Invoke with that same string.
void RiceMakingScene::Describe(engine::TypeInfo<RiceMakingScene>& t) {
    t.Base<SeasoningStation>();
    for (const char* f : {"powerButton", "onButton", "smoke", "blocker", "sfx", "salt", "pepper", "spoon",
                          "mixingScriptObject", "allIngredients"})
        t.Require(f);
    t.Required("riceBowl", &RiceMakingScene::riceBowl);
    t.Required("ingredients", &RiceMakingScene::ingredients);
    t.Required("pan", &RiceMakingScene::pan);
    t.Required("riceInPan", &RiceMakingScene::riceInPan);
    t.Required("riceFried", &RiceMakingScene::riceFried);
    t.Required("garlic", &RiceMakingScene::garlic);
    t.Required("cabbage", &RiceMakingScene::cabbage);
    t.Required("onions", &RiceMakingScene::onions);
    t.Required("carrots", &RiceMakingScene::carrots);
    t.Field("riceSound", &RiceMakingScene::riceSound);
    t.Field("itemSound", &RiceMakingScene::itemSound);
    t.Field("currentIngNum", &RiceMakingScene::currentIngNum);
    t.Method("EnableNextItem", &RiceMakingScene::EnableNextItem);
}
ENGINE_REGISTER(RiceMakingScene)

RiceMakingScene::RiceMakingScene() {
    // These must be set before Start, since StartStation runs there.
    showHelp = true;
    startValues.findSfx = false;
    stoveValues.setsShowHelp = false;
    handlerValues.blocker = true;
    handlerValues.guard = Guard::Always;
    handlerValues.resetOnPause = false;
    seasoningValues = ValuesOf(Seasoner::RiceMaking);
}

void RiceMakingScene::Start() {
    StartStation();
    NameEmptyHolders(ingredients, "vegetable entry", true);
}

// Gives null both for an index outside the list and for an entry that holds no Item, so callers
// need one check for the two cases.
Item* RiceMakingScene::EntryItem(int entry) const {
    return IsEntry(entry) ? HolderItem(ingredients[entry].get(), true) : nullptr;
}

void RiceMakingScene::PowerButtonClicked() {
    PowerOn(riceBowl.get(), pan.get());
}

// ---- what goes into the pan

void RiceMakingScene::OwnTriggerEnter(GameObject*) {
    if (!selectedItem) {
        // Cleared on this early way out because no EnableNextItem is scheduled that would do it
        // later.
        isAddingIng = false;
        return;
    }
    if (selectedItem->gameObject()->name() == "Rice Bowl") {
        selectedItem->EnableDrag(false);
        isAddingIng = false;
        RiceIntoPan();
        return;
    }
    // For a vegetable the busy flag is not cleared here; that waits for EnableNextItem.
    PutIngredient();
    ResetProps();
}

void RiceMakingScene::RiceIntoPan() {
    sfx->PlaySoundEffect(riceSound);
    sfx->PlayVoiceOver();
    engine::Destroy(riceBowl->gameObject());
    riceInPan->SetActive(true);
    ShowNextIngredients();
}

void RiceMakingScene::PutIngredient() {
    const std::string& name = selectedItem->gameObject()->name();
    // Anything else still counts as added; it only shows nothing in the pan.
    if (name == "Garlic") garlic->SetActive(true);
    if (name == "Cabbage") cabbage->SetActive(true);
    if (name == "Onions") onions->SetActive(true);
    if (name == "Carrots") carrots->SetActive(true);
    // The vegetable is only hidden, not destroyed, because EnableNextItem still calls Reset on it.
    selectedItem->gameObject()->SetActive(false);
    sfx->PlaySoundEffect(itemSound);
    sfx->PlayVoiceOver();
    Invoke("EnableNextItem", kNextItemDelay);
}

// ---- the vegetables, a pair at a time

void RiceMakingScene::ShowNextIngredients() {
    // Counting from 0, this is the even index of a pair: the rice starts with 0 and 1, and
    // EnableNextItem comes here at 2 for entries 2 and 3.
    const int first = currentIngNum;
    if (!IsEntry(first)) return;
    sfx->PlaySoundEffect(itemInSound, kInSoundDelay);
    Tween::MoveLocalX(ingredients[first], kFirstInX, kSlideTime)
        .SetEase(Ease::OutBack)
        .SetDelay(kSlideDelay)
        .OwnedBy(this)
        .OnComplete([this] { ShowIngredientHelp(); });
    // The partner moves over the same time but has no callback. Its dragging is enabled later,
    // when EnableNextItem reaches its index, and a missing partner is simply left out.
    if (IsEntry(first + 1))
        Tween::MoveLocalX(ingredients[first + 1], kSecondInX, kSlideTime).SetEase(Ease::OutBack).SetDelay(kSlideDelay);
}

// Called only when the vegetable is already in place, so the hint starts from its resting
// position. The blocker is released last, once the item can be dragged.
void RiceMakingScene::ShowIngredientHelp() {
    Item* item = EntryItem(currentIngNum);
    if (!item) return;  // named at the start
    ShowHelp(ingredients[currentIngNum]->transform()->position(), pan.get(), kHintFromOffset, kHintToOffset);
    item->EnableDrag(true);
    item->DoAnimate(true);
    item->ResetStartPosition();
    blocker->SetActive(false);
}

void RiceMakingScene::EnableNextItem() {
    if (selectedItem) selectedItem->Reset();
    isAddingIng = false;
    ++currentIngNum;
    blocker->SetActive(false);
    // The end is tested before the pairing. With four vegetables, 1 and 3 offer the partner, 2
    // brings a new pair and 4 ends the round. With three, 3 is odd as well, and testing that first
    // would ask for an entry that does not exist and stop the station there.
    if (currentIngNum >= static_cast<int>(ingredients.size())) {
        MoveOutCurrentIngredients();
        // The spices do not wait for the vegetables to be gone: this delay equals kSlideDelay, so
        // they are called for as the last pair starts to leave.
        Invoke("ShowSpices", kSpicesDelay);
    } else if (currentIngNum % 2 == 1) {
        // The pair's second is already in view.
        ShowIngredientHelp();
    } else {
        ShowNextIngredients();
    }
}

void RiceMakingScene::MoveOutCurrentIngredients() {
    sfx->PlaySoundEffect(itemOutSound, kOutSoundDelay);
    // With a single vegetable there is no pair's first to move.
    const int second = currentIngNum - 1, first = currentIngNum - 2;
    // With four vegetables the count is now 4, so entries 3 and 2 leave. With one it is 1, and the
    // index -1 for the first is turned away by IsEntry.
    if (IsEntry(second)) {
        Tween::MoveLocalX(ingredients[second], kSecondOutX, kSlideTime)
            .SetEase(Ease::InBack)
            .SetDelay(kSlideDelay)
            .OwnedBy(this)
            .OnComplete([this] {
                if (currentIngNum < static_cast<int>(ingredients.size())) ShowNextIngredients();
            });
    }
    if (IsEntry(first))
        Tween::MoveLocalX(ingredients[first], kFirstOutX, kSlideTime).SetEase(Ease::InBack).SetDelay(kSlideDelay);
}

// ---- the seasoning and the end

void RiceMakingScene::SaucePoured() {
    // The fade runs from whatever alpha riceFried has at this point; the object is not switched on
    // here.
    Tween::Alpha(riceFried, 1, kFriedFade);
}

void RiceMakingScene::OnNextClick() {
    // Renamed and taken out from under its parent, the rice becomes an object of its own.
    riceInPan->SetName("Final Rice");
    riceInPan->transform()->SetParent(nullptr, true);
}

}  // namespace game
