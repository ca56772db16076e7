/*
 * Drives the soup station as a chain in which each step starts the next from a tween's completion
 * or a delayed Invoke. Water, then ingredients in pairs, then the inherited seasonings lead to the
 * first boil. MakeSlurry then switches this object off in favour of the slurry panel, and OnEnable
 * picks up when it is switched on again. The slurry pour brings the spoon, a second bar run
 * thickens the soup, and the stove can then be turned off. Drops pass through OwnTriggerEnter, and
 * isAddingIng must be cleared at the end of a step or the next drop is not taken.
 */
#include "game/stations/noodles_soup/soup_making_scene.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/stage.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kSlide = 0.75f;
// Hint offsets: the first applies at the offered prop, the second at the pot.
constexpr Vec3 kHintFrom{-0.5f, -0.5f, 0};
constexpr Vec3 kHintTo{-0.5f, 0, 0};
constexpr float kTipTime = 0.65f;
// The boil's volume while the slurry panel is up; OnEnable sets it back to 1.
constexpr float kSoftBoil = 0.2f;
// The slurry's pour: the bowl empties, the stream grows, the soup clouds, the stream dries.
constexpr float kSlurrySinkTo = -95;
// Equal to kDripGrow + kSlurryFade, 1 + 3 s, so the bowl finishes emptying just as the stream
// begins to dry.
constexpr float kSlurrySinkTime = 4;
// Matches kDripGrow: the dripping is heard once the stream has reached its full size.
constexpr float kDripDelay = 1;
constexpr float kDripGrow = 1;
constexpr float kSlurryFade = 3;
constexpr float kDripDry = 1;
constexpr float kSlurryRest = 0.2f;
}  // namespace

void SoupMakingScene::Describe(engine::TypeInfo<SoupMakingScene>& t) {
    t.Base<SeasoningStation>();
    RequireStove(t, Medium::Water, false);
    // These fields are inherited; the loop makes them required for this scene too.
    for (const char* f : {"blocker", "salt", "pepper", "spoon", "sfx"}) t.Require(f);
    t.Required("finalParticles", &SoupMakingScene::finalParticles);
    t.Required("pot", &SoupMakingScene::pot);
    t.Required("waterInPot", &SoupMakingScene::waterInPot);
    t.Required("chicken", &SoupMakingScene::chicken);
    t.Required("onions", &SoupMakingScene::onions);
    t.Required("carrots", &SoupMakingScene::carrots);
    t.Required("cabbage", &SoupMakingScene::cabbage);
    t.Required("slurry", &SoupMakingScene::slurry);
    t.Required("slurryBowl", &SoupMakingScene::slurryBowl);
    t.Required("slurryBowlPouring", &SoupMakingScene::slurryBowlPouring);
    t.Required("soup", &SoupMakingScene::soup);
    t.Required("waterJug", &SoupMakingScene::waterJug);
    t.Required("ingredients", &SoupMakingScene::ingredients);
    t.Required("slurryMaking", &SoupMakingScene::slurryMaking);
    t.Required("spoonImage", &SoupMakingScene::spoonImage);
    t.Field("spoonOutOfBowl", &SoupMakingScene::spoonOutOfBowl);
    t.Field("spoonInBowl", &SoupMakingScene::spoonInBowl);
    t.Field("ingSound", &SoupMakingScene::ingSound);
    t.Field("waterPourSound", &SoupMakingScene::waterPourSound);
    t.Field("drippingSound", &SoupMakingScene::drippingSound);
    t.Field("dialogs", &SoupMakingScene::dialogs);
    // ShowNextIngredients, EnableNextItem, StartMakingSoup and ShowFinalParticles are passed to
    // Invoke as strings below, so a rename has to touch both places.
    t.Method("ShowNextIngredients", &SoupMakingScene::ShowNextIngredients);
    t.Method("EnableNextItem", &SoupMakingScene::EnableNextItem);
    t.Method("StartBoiling", &SoupMakingScene::StartBoiling);
    t.Method("StartMakingSoup", &SoupMakingScene::StartMakingSoup);
    t.Method("ShowFinalParticles", &SoupMakingScene::ShowFinalParticles);
}
ENGINE_REGISTER(SoupMakingScene)

SoupMakingScene::SoupMakingScene() {
    // The default for the plain soup; ShowNextButton replaces it when the soup noodles are being
    // made.
    nextSceneName = SceneNames::kSoupEat;
    startValues.findSfx = false;
    seasoningValues = ValuesOf(Seasoner::SoupMaking);
    // Member initialisers run before this body, so ingYPosOffset is already 30 and the sum is 80.
    seasoningValues.raiseY = ingYPosOffset + 50;
    handlerValues.blocker = true;
    handlerValues.guard = Guard::ItemNamed;
    handlerValues.guardItem = "Spoon";
    // Two bar runs of its own; puffs every 5 s; no bubbles, and no done call: the bar's end decides.
    heatingValues.puffPeriod = 5;
    // The shared bar stays off because StartBoiling and StartMakingSoup each run the bar
    // themselves.
    heatingValues.bar = false;
    heatingValues.bubbles = false;
    heatingValues.doneCall.clear();
    smokeValues = {10, 100, 4, 0.6f, 3, 2, true, 0.65f, 2};
    turnOffValues.fadeBubbles = false;
    turnOffValues.nextButtonDelay = 4.5f;
    handOffValues.resetSelectedItem = true;
}

Transform* SoupMakingScene::SeasoningTarget() const {
    return pot->transform();
}

void SoupMakingScene::SendAway(GameObject* what, bool right, float delay, std::function<void()> gone) {
    const auto edge = right ? engine::Stage::Edge::Right : engine::Stage::Edge::Left;
    // Only X is taken from the off-stage position, so the object leaves along its own row.
    const float x = engine::Stage::OffStagePosition(what->transform(), edge).x;
    auto t = Tween::MoveLocalX(what, x, kSlide).SetEase(Ease::InBack).SetDelay(delay).OwnedBy(this);
    if (gone) t.OnComplete(std::move(gone));
}

// ---- the stove and the water

void SoupMakingScene::PowerButtonClicked() {
    PowerOn(waterJug.get(), pot->transform());
    // Opens the guard so that the jug's drop is accepted.
    isAddingIng = false;
}

void SoupMakingScene::OwnTriggerEnter(GameObject*) {
    // The guard is already set by the seasoning dispatcher: one drop at a time.
    if (!selectedItem) {
        // The dispatcher has set the guard already; without clearing it here, a drop with nothing
        // held would block the ones after it.
        isAddingIng = false;
        return;
    }
    const std::string& held = selectedItem->gameObject()->name();
    if (held == "Water Jug") {
        ResetProps();
        PourWater();
    } else if (held == "Slurry") {
        ResetProps();
        PourSlurry();
    } else if (held == "Spoon") {
        // Stirring: it stays set until the spoon leaves the pot or is let go.
        showHelp = false;
        selectedItem->DoAnimate(false);
        spoonImage->sprite = spoonInBowl;
    } else {
        // PutIngredient takes its own reference to selectedItem before ResetProps runs. Names not
        // matched above are treated as ingredients.
        PutIngredient();
        ResetProps();
    }
}

void SoupMakingScene::PourWater() {
    waterJug->transform()->SetAnchoredPosition({kPourPosition.x, kPourPosition.y});
    PourValues v;
    v.fullLevel = kFullLevel;
    v.voiceOverAtHome = true;
    PourJug(waterJug.get(), waterInPot.get(), waterPourSound, {}, v, [this] {
        // The water is in: what goes into the pot may now show above its rim.
        if (auto* mask = pot->GetComponent<engine::Mask>()) engine::Destroy(mask);
        sfx->PlaySoundEffect(itemOutSound, 0.9f);
        SendAway(waterJug->gameObject(), true, 0.25f);
        // This 0.5 s plus the 0.5 s tween delay makes 1 s, the moment the jug's exit (0.25 + 0.75
        // s) ends, so the first pair comes in as the jug is gone.
        Invoke("ShowNextIngredients", 0.5f);
        isAddingIng = false;
    });
}

// ---- the ingredients, two at a time

Item* SoupMakingScene::IngredientItem(int index) const {
    // The index is not checked here: callers must keep it below ingredients.size(). An empty slot
    // gives null.
    GameObject* bowl = ingredients[index].get();
    if (!bowl) return nullptr;
    if (auto* item = bowl->GetComponent<Item>()) return item;
    auto under = bowl->GetComponentsInChildren<Item>(true);
    return under.empty() ? nullptr : under.back();
}

// Brings in the bowls at currentIngNum and the one after it; with four ingredients it does so at 0
// and 2. Both slide together, but only the first is offered when they land. The second waits for
// EnableNextItem. If the count is odd, the last bowl comes alone.
void SoupMakingScene::ShowNextIngredients() {
    const int n = static_cast<int>(ingredients.size());
    if (currentIngNum >= n) return;
    sfx->PlaySoundEffect(itemInSound, 0.7f);
    Tween::MoveLocalX(ingredients[currentIngNum].get(), kFirstOfPairX, kSlide)
        .SetDelay(0.5f)
        .SetEase(Ease::OutBack)
        .OwnedBy(this)
        .OnComplete([this] { ShowIngredientHelp(); });
    if (currentIngNum + 1 < n && ingredients[currentIngNum + 1])
        Tween::MoveLocalX(ingredients[currentIngNum + 1].get(), kSecondOfPairX, kSlide).SetDelay(0.5f).SetEase(Ease::OutBack);
}

void SoupMakingScene::ShowIngredientHelp() {
    GameObject* bowl = ingredients[currentIngNum].get();
    Item* item = IngredientItem(currentIngNum);
    if (!bowl || !item) {
        Log::Error(Str("SoupMakingScene on \"", gameObject()->Path(), "\": ingredient ", currentIngNum,
                       " has no Item to offer"));
        return;
    }
    help->transform()->SetPosition(bowl->transform()->position());
    ShowHelp(bowl->transform()->position(), pot->transform(), kHintFrom, kHintTo);
    // Runs once the bowl stands in its place, so the start position is reset there. For the second
    // bowl of a pair this happens only after the first has been emptied.
    item->EnableDrag(true);
    item->DoAnimate(true);
    item->ResetStartPosition();
    blocker->SetActive(false);
}

void SoupMakingScene::PutIngredient() {
    engine::Ref<Item> item = selectedItem;
    // The callback keeps its own Ref, so it works on the bowl that was dropped even if
    // selectedItem changes during the tip.
    TipProp(item.get(), kTipPosition, kTipTilt, kTipTime, [this, item] {
        if (!item) return;
        GameObject* go = item->gameObject();
        const std::string& name = go->name();
        // The object's name picks what appears in the pot. With an unknown name nothing appears
        // there, but the sequence still moves on.
        GameObject* inPot = name == "Chicken" ? chicken.get()
                            : name == "Onions" ? onions.get()
                            : name == "Carrots" ? carrots.get()
                            : name == "Cabbage" ? cabbage.get()
                                                : nullptr;
        if (inPot) inPot->SetActive(true);
        // The food in the bowl is its third child: the bowl goes back empty.
        if (go->transform()->childCount() > 2) go->transform()->GetChild(2)->gameObject()->SetActive(false);
        sfx->PlaySoundEffect(ingSound);
        sfx->PlayVoiceOver();
        // The emptied bowl stays tipped for a moment before EnableNextItem resets it.
        Invoke("EnableNextItem", 0.15f);
    });
}

// Counts the ingredient just added and decides what follows. With four: 1 offers the second bowl,
// 2 sends the pair away and brings the next, 3 offers the fourth, and 4 ends the ingredients. The
// end is tested before the odd case, so a count of three would go on to the spices and not read
// past the list.
void SoupMakingScene::EnableNextItem() {
    if (selectedItem) selectedItem->Reset();
    isAddingIng = false;
    ++currentIngNum;
    blocker->SetActive(false);
    const int n = static_cast<int>(ingredients.size());
    if (currentIngNum == n) {
        MoveOutCurrentIngredients();
        // The pair's exit takes 0.5 + 0.75 = 1.25 s, so the spices come 0.25 s after the bowls are
        // gone.
        Invoke("ShowSpices", 1.5f);
    } else if (currentIngNum % 2 == 1) {
        ShowIngredientHelp();
    } else {
        MoveOutCurrentIngredients();
    }
}

// Expects currentIngNum to be incremented already, so the pair sits at minus 1 and minus 2. The
// second bowl stands at -140 and leaves to the left, the first at 140 and leaves to the right, so
// they do not cross.
void SoupMakingScene::MoveOutCurrentIngredients() {
    sfx->PlaySoundEffect(itemOutSound, 1.15f);
    const int n = static_cast<int>(ingredients.size());
    if (currentIngNum - 1 >= 0 && ingredients[currentIngNum - 1])
        SendAway(ingredients[currentIngNum - 1].get(), false, 0.5f, [this, n] {
            if (currentIngNum < n) ShowNextIngredients();
        });
    if (currentIngNum - 2 >= 0 && ingredients[currentIngNum - 2])
        SendAway(ingredients[currentIngNum - 2].get(), true, 0.5f);
}

// ---- the boil, then the slurry panel

void SoupMakingScene::StartBoiling() {
    StartHeating();
    // The end of this bar run, and no call from the heating itself, opens the slurry panel.
    RunProgressBar(heatingValues.barTime, heatingValues.fillerEnd, heatingValues.fillerItemEnd)
        .OwnedBy(this)
        .OnComplete([this] { MakeSlurry(); });
}

void SoupMakingScene::MakeSlurry() {
    if (boilingAudio) boilingAudio->volume = kSoftBoil;
    progressBar->SetActive(false);
    // Puts the bar back to its start, as the same bar runs again while the soup thickens.
    progressBarFiller->transform()->SetAnchoredPosition({kBarStart, 0});
    progressBarFillerItem->transform()->SetAnchoredPosition({kBarStart, 0});
    // The panel takes the finger now; nothing of the pot's may be held over it.
    blocker->SetActive(false);
    slurryMaking->SetActive(true);
    // Comes last: the panel is already active when this object goes off, and coming back on
    // triggers OnEnable.
    gameObject()->SetActive(false);
}

void SoupMakingScene::OnEnable() {
    // Enabling also happens before there is any slurry; an active slurry bowl is what marks the
    // return from the panel.
    if (!slurryBowl || !slurryBowl->gameObject()->activeSelf()) return;
    if (boilingAudio) boilingAudio->volume = 1;
    if (auto* bowl = slurryBowl->gameObject()->GetComponent<Item>()) bowl->SetSceneManager(gameObject());
    blocker->SetActive(false);
}

// Swaps the dragged bowl for a separate pouring one, plays the pour on it, then swaps back so that
// the bowl can slide away. The bowl is reset and frozen while hidden, so it reappears at its start
// position and not over the pot. isAddingIng stays set throughout.
void SoupMakingScene::PourSlurry() {
    GameObject* bowl = slurryBowl->gameObject();
    bowl->SetActive(false);
    if (auto* item = bowl->GetComponent<Item>()) {
        item->Reset();
        item->EnableDrag(false);
    }
    GameObject* pouring = slurryBowlPouring->gameObject();
    pouring->SetActive(true);
    Transform* mixture = slurryBowlPouring->Find("Mixture");
    Transform* drip = slurryBowlPouring->Find("Drip");
    if (!mixture || mixture->childCount() == 0 || !drip) {
        Log::Error(Str("SoupMakingScene on \"", gameObject()->Path(), "\": the pouring bowl \"", pouring->Path(),
                       "\" needs a child \"Mixture\" with the slurry in it and a child \"Drip\""));
        return;
    }
    // Runs beside the sequence below, not inside it.
    Tween::MoveLocalY(mixture->GetChild(0)->gameObject(), kSlurrySinkTo, kSlurrySinkTime);
    sfx->PlaySoundEffect(drippingSound, kDripDelay);
    // The steps add up to 1 + 3 + 1 + 0.2 = 5.2 s before the bowls are swapped back.
    Tween::Sequence(this)
        .Append(Tween::Scale(drip->gameObject(), Vec3{1, 1, 1}, kDripGrow))
        .Append(Tween::Alpha(slurry.get(), 1, kSlurryFade))
        .Append(Tween::Scale(drip->gameObject(), Vec3{0, 0, 0}, kDripDry))
        .AppendInterval(kSlurryRest)
        .AppendCallback([this] {
            slurryBowlPouring->gameObject()->SetActive(false);
            slurryBowl->gameObject()->SetActive(true);
            sfx->PlaySoundEffect(itemOutSound, 0.9f);
            sfx->PlayVoiceOver();
            // The spoon comes only after the bowl has left the screen, 1 s after the swap.
            SendAway(slurryBowl->gameObject(), true, 0.25f, [this] { ShowSpoon(); });
        });
}

// ---- the spoon while the soup thickens

void SoupMakingScene::ShowSpoon() {
    // Lets go of the slurry bowl, whose name would otherwise still choose the branch in
    // OwnTriggerEnter.
    selectedItem = nullptr;
    sfx->PlaySoundEffect(itemInSound);
    // Nothing is held between the slurry and the spoon: the spoon must be free to take.
    blocker->SetActive(false);
    Tween::MoveLocalX(spoon.get(), kSpoonX, kSlide).SetEase(Ease::OutBack).OwnedBy(this).OnComplete([this] {
        auto* tool = spoon->GetComponent<Item>();
        if (!tool) {
            Log::Error(Str("SoupMakingScene on \"", gameObject()->Path(), "\": the spoon \"", spoon->Path(),
                           "\" has no Item"));
            return;
        }
        tool->SetSceneManager(gameObject());
        tool->EnableDrag(true);
        tool->ResetStartPosition();
        // Set since the slurry was dropped; cleared here so that the spoon's first dip counts.
        isAddingIng = false;
        progressBar->SetActive(true);
        // Local coordinates, because StartMakingSoup moves both pieces with MoveLocalX.
        progressBarFiller->transform()->SetLocalPosition({kBarStart, 0, 0});
        progressBarFillerItem->transform()->SetLocalPosition({kBarStart, 0, 0});
        help->transform()->SetPosition(spoon->transform()->position());
        ShowHelp(spoon->transform()->position(), pot->transform(), kHintFrom, kHintTo);
        Invoke("StartMakingSoup", 0.5f);
    });
}

// The bar, its marker and the soup's fade share kSoupTime, so they end together after 8 s, and the
// marker's tween alone reports the end. Nothing here waits for stirring: the time runs whether or
// not the spoon is in the pot.
void SoupMakingScene::StartMakingSoup() {
    progressBar->SetActive(true);
    Tween::MoveLocalX(progressBarFiller.get(), heatingValues.fillerEnd, kSoupTime);
    Tween::MoveLocalX(progressBarFillerItem.get(), heatingValues.fillerItemEnd, kSoupTime)
        .OwnedBy(this)
        .OnComplete([this] { DoneMakingSoup(); });
    Tween::Alpha(soup.get(), 1, kSoupTime);
    // A second boiling loop beside the first: the stove's turn-off stops both.
    boilingAudio = sfx->PlaySoundEffect(boilingSound, true);
}

// Ends a stir when the held spoon leaves the pot: clearing the guard lets the next dip register,
// and the picture returns to the one outside the bowl. Exits by other items, from other objects or
// after release are ignored.
void SoupMakingScene::ItemOnTriggerExit(GameObject* interactWith) {
    if (!selectedItem || selectedItem->gameObject()->name() != "Spoon") return;
    if (!interactWith || interactWith->name() != "Pot" || !selectedItem->isHoldingItem) return;
    isAddingIng = false;
    spoonImage->sprite = spoonOutOfBowl;
}

void SoupMakingScene::DoneMakingSoup() {
    help->StopHelp();
    ArmTurnOff();
    if (auto* tool = spoon->GetComponent<Item>()) {
        // The time may run out mid-stir, so the spoon is taken from the player and put back before
        // the stove is turned off.
        tool->EnableDrag(false);
        tool->Reset();
    }
    // A spoon taken away mid-stir sends no release now: the blocker must not stay over the button.
    blocker->SetActive(false);
}

// ---- the end

void SoupMakingScene::TurnOffMachine() {
    TurnOff();
    Invoke("ShowFinalParticles", 2);
}

void SoupMakingScene::ShowFinalParticles() {
    finalParticles->SetActive(true);
}

void SoupMakingScene::ShowNextButton() {
    // The choice must be made before HandOff runs. With another stored variant the constructor's
    // kSoupEat stays.
    if (StoredKeys::noodles.Read() == NoodlesVariants::kSoup) nextSceneName = SceneNames::kSoupNoodlesEating;
    HandOff();
}

}  // namespace game
