/*
 * Runs the table where the player picks a dish to cook and where finished dishes gather until a
 * feast starts. One table of dish rows ties each done flag to its button, its finished picture and
 * that picture's name, and the staging, placing and parking code loop over it. On start the
 * finished dishes are borrowed from a container kept across scene loads and set where their
 * buttons stood; then either the feast begins or the tags bounce. A dish click stores the variant
 * where one is needed, gives the borrowed dishes back and goes through the loading scene. The
 * dishes must be parked before the scene goes, or they would be destroyed with it.
 */
#include "game/menus/selection_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/frame/constants.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/done_items.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"
#include "game/menus/selection_scene_eating.h"

namespace game {

namespace {
constexpr float kRateDialogDelay = 0.65f;
constexpr float kTagTime = 0.5f;
constexpr float kTagFirstDelay = 1.0f;
constexpr float kTagStagger = 0.1f;
constexpr float kTagSmall = 0.8f;
// The page swap is timed to this same value, so the pages change when the cover is fully opaque.
constexpr float kPageFadeHalf = 0.35f;
constexpr float kEatNowBeat = 1.08f;
constexpr float kEatNowBeatTime = 0.6f;
}  // namespace

// One row per dish. The flag is held by pointer, so a loop sees its current value, and the button
// and picture are member pointers, so one static table works for any instance through this->*.
struct SelectionScene::Dish {
    const char* label;  // for the log
    const bool* done;
    engine::Ref<engine::GameObject> SelectionScene::*button;
    engine::Ref<engine::Transform> SelectionScene::*finalItem;
    const char* finalName;
};

// Built on the first call and shared afterwards. The number of rows is also the count of placed
// dishes that starts the feast, eight here, so a new row needs a button and a child in the
// container or the feast cannot begin.
const std::vector<SelectionScene::Dish>& SelectionScene::Dishes() {
    using S = SelectionScene;
    static const std::vector<Dish> dishes = {
        {"tea", &Constants::teaDone, &S::tea, &S::finalTea, "Final Tea"},
        {"noodles", &Constants::noodlesDone, &S::noodles, &S::finalNoodles, "Final Noodles"},
        {"soup", &Constants::soupDone, &S::soup, &S::finalSoup, "Final Soup"},
        {"dumplings", &Constants::dumplingsDone, &S::dumplings, &S::finalDumplings, "Final Dumplings"},
        {"springRolls", &Constants::springRollsDone, &S::springRolls, &S::finalSpringRolls,
         "Final Spring Rolls"},
        {"soupNoodles", &Constants::soupNoodlesDone, &S::soupNoodles, &S::finalSoupNoodles,
         "Final Soup Noodles"},
        {"rice", &Constants::riceDone, &S::rice, &S::finalRice, "Final Rice"},
        {"orangeChicken", &Constants::orangeChickenDone, &S::orangeChicken, &S::finalOrangeChicken,
         "Final Orange Chicken"},
    };
    return dishes;
}

// Takes the names from the dish rows, in their order, so the two lists cannot drift apart.
const std::vector<std::string>& SelectionScene::FinalNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Dish& d : Dishes()) out.emplace_back(d.finalName);
        return out;
    }();
    return names;
}

// The strings are what scene files and Invoke use to reach these members. "ShowRateDialog" and
// "AnimateTags" are invoked by name below, so renaming either means changing both places.
void SelectionScene::Describe(engine::TypeInfo<SelectionScene>& t) {
    using S = SelectionScene;
    t.Base<engine::Script>();
    t.Field("tea", &S::tea);
    t.Field("noodles", &S::noodles);
    t.Field("soup", &S::soup);
    t.Field("dumplings", &S::dumplings);
    t.Field("springRolls", &S::springRolls);
    t.Field("soupNoodles", &S::soupNoodles);
    t.Field("rice", &S::rice);
    t.Field("orangeChicken", &S::orangeChicken);
    t.Field("doneItems", &S::doneItems);
    t.Field("table", &S::table);
    t.Field("logo", &S::logo);
    t.Field("rays", &S::rays);
    t.Field("glitterParticles", &S::glitterParticles);
    t.Field("eatNow", &S::eatNow);
    t.Field("finalMenu", &S::finalMenu);
    t.Field("settingsButton", &S::settingsButton);
    t.Field("newSelection", &S::newSelection);
    t.Field("backBtn", &S::backBtn);
    t.Field("blackBg", &S::blackBg);
    t.Field("blocker", &S::blocker);
    t.Field("tags", &S::tags);
    t.Field("dialogs", &S::dialogs);
    t.Field("moreGames", &S::moreGames);
    // Read by plays; a scene file has no reason to set them.
    t.Field("finalTea", &S::finalTea);
    t.Field("finalNoodles", &S::finalNoodles);
    t.Field("finalSoup", &S::finalSoup);
    t.Field("finalDumplings", &S::finalDumplings);
    t.Field("finalSpringRolls", &S::finalSpringRolls);
    t.Field("finalSoupNoodles", &S::finalSoupNoodles);
    t.Field("finalRice", &S::finalRice);
    t.Field("finalOrangeChicken", &S::finalOrangeChicken);
    t.Field("finalItemCount", &S::finalItemCount);
    t.Method("TeaClicked", &S::TeaClicked);
    t.Method("NoodlesClicked", &S::NoodlesClicked);
    t.Method("SoupClicked", &S::SoupClicked);
    t.Method("DumplingsClicked", &S::DumplingsClicked);
    t.Method("SpringRollsClicked", &S::SpringRollsClicked);
    t.Method("SoupNoodlesClicked", &S::SoupNoodlesClicked);
    t.Method("RiceClicked", &S::RiceClicked);
    t.Method("OrangeChickenClicked", &S::OrangeChickenClicked);
    t.Method("NextClicked", &S::NextClicked);
    t.Method("BackClicked", &S::BackClicked);
    t.Method("MoreGamesClicked", &S::MoreGamesClicked);
    t.Method("ShowRateDialog", &S::ShowRateDialog);
    t.Method("AnimateTags", &S::AnimateTags);
}
ENGINE_REGISTER(SelectionScene)

void SelectionScene::Start() {
    // However the table is left, the finished dishes it borrowed must outlive it.
    engine::Ref<SelectionScene> self = this;
    // The listener can be called after this object is gone, hence the checked Ref instead of a
    // bare this. Its handle is kept for OnDestroy to remove.
    unloadingListener = engine::SceneManager::AddSceneUnloadingListener([self](const std::string&) {
        if (self) self->ParkDoneItems();
    });

    adsManager = AdsFacade::Find();
    if (adsManager) adsManager->HideBanner();

    // The container and the sound player must both be found before PlaceFinalItems, which takes
    // the dishes from the first and hands the second to each of them.
    FindOrMakeDoneItems();

    engine::GameObject* sfxObject = engine::GameObject::Find("Sfx");
    sfx = sfxObject ? sfxObject->GetComponent<Sfx>() : nullptr;
    if (!sfx)
        engine::Log::Error(
            "SelectionScene: no object \"Sfx\" with an Sfx in the scene; the table stays silent");
    if (moreGames) moreGames->SetActive(false);

    PlaceFinalItems();

    // Compares dishes actually placed, not done flags: with eight flags set but one button
    // missing, the count stops at seven and the tags animate instead of the feast.
    if (finalItemCount == static_cast<int>(Dishes().size())) {
        StartFeast();
    } else {
        AnimateTags();
    }
    OfferRate();
}

// Sets the finished dishes out without the rest of Start: no sound lookup, ads, tags or rate
// count. With no dish done there is nothing to place, and it returns before making a container.
void SelectionScene::Stage() {
    bool anyDone = false;
    for (const Dish& d : Dishes()) anyDone = anyDone || *d.done;
    if (!anyDone) return;
    // A copy: the dishes kept across loads stay where they are.
    engine::GameObject* kept = DoneItems::Find();
    // When no container has been kept, a fresh instance of the prefab stands in for the copy.
    doneItems = kept ? engine::Instantiate(kept, transform())
                     : engine::Instantiate(engine::Resources::Prefab(DoneItems::kPrefab), transform());
    PlaceFinalItems();
    // The dishes left in it are not on the table; their pictures would only delay the others.
    if (doneItems) engine::World::DestroyImmediate(doneItems.get());
}

// Swaps each done dish's button for its finished picture. A dish with a missing button or child is
// logged and skipped, so the others still get their places; without a container nothing is placed.
void SelectionScene::PlaceFinalItems() {
    if (!doneItems) return;
    for (const Dish& d : Dishes()) {
        if (!*d.done) continue;
        engine::GameObject* button = (this->*d.button).get();
        if (!button) {
            engine::Log::Error(engine::Str(gameObject()->Path(), ": SelectionScene.", d.label,
                                           " is not set; the finished dish has no place"));
            continue;
        }
        engine::Transform* finalItem = DoneItems::Child(doneItems.get(), d.finalName);
        if (!finalItem) {
            engine::Log::Error(engine::Str("SelectionScene: \"", DoneItems::kName, "\" has no child \"",
                                           d.finalName, "\"; the ", d.label, " button stays"));
            continue;
        }
        // Remembered so that ParkDoneItems can find the dish again once it has left the container.
        this->*d.finalItem = finalItem;
        // Hidden, not destroyed: its parent, sibling index and mark are read next to place the
        // dish.
        button->SetActive(false);
        SetUpFinalItem(finalItem, button);
    }
}

void SelectionScene::OnDestroy() {
    if (unloadingListener) engine::SceneManager::RemoveSceneUnloadingListener(unloadingListener);
    unloadingListener = 0;
}

// Puts the borrowed dishes back into the container, inactive, and keeps the container across the
// load. A dish click calls this and the unloading listener calls it again; the second pass finds
// the dish references cleared and moves none of them twice.
void SelectionScene::ParkDoneItems() {
    for (const Dish& d : Dishes()) {
        engine::Transform* finalItem = (this->*d.finalItem).get();
        if (!finalItem || !doneItems) continue;
        finalItem->SetParent(doneItems->transform(), true);
        finalItem->gameObject()->SetActive(false);
        this->*d.finalItem = nullptr;
    }
    if (doneItems) {
        // Detached from the scene's hierarchy first, so that the container is a root object and
        // does not go down with a parent.
        doneItems->transform()->SetParent(nullptr, true);
        engine::DontDestroyOnLoad(doneItems.get());
    }
}

void SelectionScene::FindOrMakeDoneItems() {
    doneItems = DoneItems::ForTable("SelectionScene");
}

// Moves the dish out of the container to the button's parent, posed by the button's child 1. The
// button itself is inactive by now, so the dish becomes its sibling, not its child, or it would be
// hidden too.
void SelectionScene::SetUpFinalItem(engine::Transform* finalItem, engine::GameObject* button) {
    engine::Transform* buttonTransform = button->transform();
    if (buttonTransform->childCount() < 2) {
        engine::Log::Error(engine::Str(button->Path(), ": a dish button needs a child 1 marking where \"",
                                       finalItem->gameObject()->name(), "\" stands"));
        return;
    }
    engine::Transform* mark = buttonTransform->GetChild(1);
    finalItem->SetParent(buttonTransform->parent(), false);
    // Taking the button's index keeps the dish at the same depth among its siblings as the button
    // had.
    finalItem->SetSiblingIndex(buttonTransform->GetSiblingIndex());
    finalItem->SetLocalScale(mark->localScale());
    // The pivot goes before the position, because a rect's position is that of its pivot.
    if (finalItem->isRect()) finalItem->SetPivot(mark->pivot());
    finalItem->SetPosition(mark->position());
    finalItem->gameObject()->SetActive(true);
    if (auto* eating = finalItem->gameObject()->GetComponent<SelectionSceneEating>()) {
        eating->sfx = sfx;
        eating->eatNow = eatNow;
    } else {
        engine::Log::Error(
            engine::Str(finalItem->gameObject()->Path(),
                        ": a finished dish needs a SelectionSceneEating to be eaten at the table"));
    }
    // Reached only by a dish that got its place; one without a SelectionSceneEating is logged but
    // still counts towards the feast.
    ++finalItemCount;
}

// Each scene object is optional, so a field left unset drops its part and the feast goes on. The
// settings button is hidden because the final menu takes its place and passes clicks on to it.
void SelectionScene::StartFeast() {
    Constants::allItemsDone = true;
    if (settingsButton) settingsButton->SetActive(false);
    if (finalMenu) finalMenu->SetActive(true);
    if (rays) rays->SetActive(true);
    if (logo) logo->SetActive(false);
    if (glitterParticles) glitterParticles->SetActive(true);
    if (eatNow) {
        eatNow->SetActive(true);
        // A gentle beat, so the invitation is noticed.
        engine::Tween::Scale(eatNow.get(), {kEatNowBeat, kEatNowBeat, 1}, kEatNowBeatTime)
            .SetLoops(engine::kLoopForever, engine::LoopType::PingPong)
            .SetEase(engine::Ease::InOutSine);
    }
    if (adsManager) adsManager->ShowAdmobInterstitial();
}

void SelectionScene::OfferRate() {
    // Both values are read before they are overwritten, so the choice rests on what earlier scenes
    // left. With the flag at 1, a count of 2 offers the dialog after 0.65 s and a count of 3 does
    // not; the splash resets the flag to 0.
    const int rateCount = StoredKeys::rateCount.Read();
    const int fromGamePlay = StoredKeys::isFromGamePlay.Read();
    if (rateCount % 2 == 0 && fromGamePlay == 1) Invoke("ShowRateDialog", kRateDialogDelay);
    engine::Prefs::Batch together;
    StoredKeys::rateCount.Write(rateCount + 1);
    StoredKeys::isFromGamePlay.Write(1);
}

// Bounces the tags one after another and then schedules itself again. With eight tags the last
// starts at 1.0 + 0.1 * 7 = 1.7 s and ends at 2.2 s, and the next wave is called at 7 s. An empty
// list ends the cycle.
void SelectionScene::AnimateTags() {
    if (tags.empty()) return;
    for (size_t i = 0; i < tags.size(); ++i) {
        engine::GameObject* tag = tags[i].get();
        // An unset tag still uses up its index, leaving a gap of 0.1 s in the wave.
        if (!tag) continue;
        engine::Tween::Scale(tag, {1, 1, 1}, kTagTime)
            .SetFrom(engine::Vec3{kTagSmall, kTagSmall, kTagSmall})
            .SetEase(engine::Ease::OutBounce)
            .SetDelay(kTagFirstDelay + kTagStagger * static_cast<float>(i));
    }
    // The next wave starts while the last tags of this one may still bounce.
    Invoke("AnimateTags", static_cast<float>(tags.size()) - 1.0f);
}

void SelectionScene::ShowRateDialog() {
    if (dialogs) {
        dialogs->ShowRateDialog();
    } else {
        engine::Log::Error(
            engine::Str(gameObject()->Path(), ": SelectionScene.dialogs is not set; no rate dialog"));
    }
}

void SelectionScene::TeaClicked() {
    OnNextClick(SceneNames::kBoilingWater);
}

void SelectionScene::NoodlesClicked() {
    StoredKeys::noodles.Write(NoodlesVariants::kEgg);
    OnNextClick(SceneNames::kNoodlesBoiling);
}

void SelectionScene::SoupClicked() {
    // Written although it is empty: the setting is stored, so a noodle dish cooked earlier would
    // otherwise still be in force at the soup station.
    StoredKeys::noodles.Write(NoodlesVariants::kNone);
    OnNextClick(SceneNames::kSoupMaking);
}

void SelectionScene::DumplingsClicked() {
    // Dumplings and spring rolls both lead to the ingredients scene, and this stored variant tells
    // them apart there. It must be written before OnNextClick starts the load.
    StoredKeys::scene.Write(SceneVariants::kDumplings);
    OnNextClick(SceneNames::kIngredients);
}

void SelectionScene::SpringRollsClicked() {
    StoredKeys::scene.Write(SceneVariants::kRolls);
    OnNextClick(SceneNames::kIngredients);
}

void SelectionScene::SoupNoodlesClicked() {
    StoredKeys::noodles.Write(NoodlesVariants::kSoup);
    OnNextClick(SceneNames::kSoupNoodlesBoiling);
}

void SelectionScene::RiceClicked() {
    StoredKeys::scene.Write(SceneVariants::kRice);
    OnNextClick(SceneNames::kRiceMaking);
}

void SelectionScene::OrangeChickenClicked() {
    StoredKeys::scene.Write(SceneVariants::kChicken);
    OnNextClick(SceneNames::kMarinating);
}

// The shared way out for all eight dishes. The scene loaded is the loading scene; the name passed
// in is left in Constants::nextScene as the destination.
void SelectionScene::OnNextClick(const std::string& sceneName) {
    if (sfx) sfx->PlayButtonSound();
    if (blackBg) blackBg->SetActive(true);

    // Given back at once, before this scene and its hierarchy go.
    ParkDoneItems();

    StoredKeys::isFromGamePlay.Write(1);
    Constants::showAdOnLoad = true;
    // Set before LoadScene, because the loading scene's fallback also reads it to go straight to
    // the dish.
    Constants::nextScene = sceneName;
    engine::SceneManager::LoadScene(SceneNames::kLoading);
}

void SelectionScene::NextClicked() {
    ChangePage(true);
}

void SelectionScene::BackClicked() {
    ChangePage(false);
}

// Switches between the two pages of dishes under a black cover. The blocker is up until the swap
// at 0.35 s; without a cover the swap still happens, at the same moment.
void SelectionScene::ChangePage(bool toSecond) {
    if (blocker) blocker->SetActive(true);
    if (blackBg) {
        engine::GameObject* cover = blackBg.get();
        cover->SetActive(true);
        engine::Ref<engine::GameObject> coverRef = cover;
        engine::Tween::Alpha(cover, 1.0f, kPageFadeHalf)
            .SetFrom(0.0f)
            .SetLoops(1, engine::LoopType::PingPong)
            .OnComplete([coverRef] {
                if (coverRef) coverRef->SetActive(false);
            });
    }
    engine::Ref<SelectionScene> self = this;
    // Timed on its own and not from the cover's tween, whose completion callback only hides the
    // cover. The back button is shown together with the second page and hidden with it.
    engine::Tween::DelayedCall(gameObject(), kPageFadeHalf, [self, toSecond] {
        if (!self) return;
        if (self->blocker) self->blocker->SetActive(false);
        if (self->backBtn) self->backBtn->SetActive(toSecond);
        if (self->newSelection) self->newSelection->SetActive(toSecond);
    });
}

void SelectionScene::MoreGamesClicked() {
    if (sfx) sfx->PlayButtonSound();
    // With no address configured the click makes its sound and opens nothing.
    const std::string listing = engine::Config::Get("makerStoreListing");
    if (!listing.empty()) engine::Application::OpenURL(listing);
}

}  // namespace game
