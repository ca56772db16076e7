/*
 * Runs the spice shelf: it slides in, a seasoning is offered with a hint, and its drop plays a
 * timed run that ends with the item put back. ItemOnTriggerEnter picks the run by the dropped
 * object's name, the run ends in SpiceAdded, and that offers the next child of the shelf or
 * finishes with the spoon hand-off or a call by name. ingCount carries the progress from run to
 * run, and one of two flags, chosen by seasoningValues.guard, keeps a second drop from starting a
 * run while one is going. The values are read as the steps run, so they must be set before
 * ShowSpices.
 */
#include "game/stations/common/seasoning_station.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr int kSeasonings = 3;
constexpr float kSlideTime = 0.75f;
constexpr float kOfferHintDelay = 0.5f;
constexpr Vec3 kOfferFrom{-0.5f, -0.5f, 0};
constexpr Vec3 kOfferTo{-0.5f, 0, 0};
constexpr float kFinishOutSlide = 0.75f;
// The shaker's run.
constexpr float kRaiseX = -190;
constexpr float kShakeX = -154;
constexpr float kShakeDrop = 23;
constexpr float kRaiseTime = 0.25f;
constexpr float kPause = 0.1f;
constexpr float kTiltTime = 0.45f;
constexpr float kShakeLeg = 0.25f;
// Counted from the start of the run. The shaker is up and tilted after 0.25 + 0.1 + 0.45 + 0.1 =
// 0.9 s and its two shake legs last until 1.4 s, so the first sprinkle falls inside the shake.
constexpr float kFirstSprinkle = 1.1f;
constexpr float kSecondSprinkle = 0.5f;
constexpr float kLayerFade = 0.55f;
// The three waits add up to 1.1 + 0.5 + 1.1 = 2.7 s, which is kShakerRun in the header; change
// them together.
constexpr float kBackToShelf = 1.1f;
// The bottle's pour.
constexpr float kBottleTiltTime = 0.65f;
constexpr float kPourTime = 4.25f;
}  // namespace

// The two required objects are used without a test. The layers and the spoon's objects are plain
// fields because some values do without them; Shake and ShowSpoon check them and log.
void SeasoningStation::Describe(engine::TypeInfo<SeasoningStation>& t) {
    t.Base<StationScene>();
    t.Required("spices", &SeasoningStation::spices);
    t.Field("salt", &SeasoningStation::salt);
    t.Field("pepper", &SeasoningStation::pepper);
    t.Required("soyaSauce", &SeasoningStation::soyaSauce);
    t.Field("saltSound", &SeasoningStation::saltSound);
    t.Field("sauceSound", &SeasoningStation::sauceSound);
    t.Field("itemInSound", &SeasoningStation::itemInSound);
    t.Field("itemOutSound", &SeasoningStation::itemOutSound);
    t.Field("spoon", &SeasoningStation::spoon);
    t.Field("mixingScriptObject", &SeasoningStation::mixingScriptObject);
    t.Field("allIngredients", &SeasoningStation::allIngredients);
    t.Method("ShowSpices", &SeasoningStation::ShowSpices);
    t.Method("ShowSpoon", &SeasoningStation::ShowSpoon);
}
ENGINE_REGISTER(SeasoningStation)

SeasoningStation::SeasoningValues SeasoningStation::ValuesOf(Seasoner station) {
    // Starts from the defaults and overrides what differs, so a changed default also reaches the
    // rows that do not set that value: soup making, for one, keeps the shelf delays of 1 s.
    SeasoningValues v;  // the ingredients station's
    if (station == Seasoner::Ingredients) return v;
    v.guard = SpiceGuard::InDispatcher;
    v.countedBefore = 0;
    v.finishOutSoundDelay = 0.45f;
    switch (station) {
        case Seasoner::RiceMaking:
        case Seasoner::NoodlesFrying:
            v.shelfInSoundDelay = 0.45f;
            v.shelfInDelay = 0;
            v.shelfInFreesInput = true;
            v.raiseY = 50;
            v.bottleAt = {102, 232, 0};
            v.pourSoundDelay = 0.2f;
            v.sauceDelay = 0.3f;
            if (station == Seasoner::RiceMaking) {
                v.sauceScale = {1, 1, 0};
                v.smokeEachSpice = true;
            } else {
                // Without the layer fade, `salt` and `pepper` may stay unset and Shake logs no
                // error.
                v.layerFade = false;
                v.sauceScale = {1.5f, 1.5f, 0};
                v.finish = Finish::ShelfOut;
                v.finishCall = "ShowToppings";
            }
            break;
        case Seasoner::SoupMaking:
            v.raiseY = 80;
            v.sauceLayer = SauceLayer::Alpha;
            v.finish = Finish::ShelfOut;
            v.finishCall = "StartBoiling";
            break;
        case Seasoner::Ingredients:
            break;
    }
    return v;
}

// ---- the shelf

void SeasoningStation::ShowSpices() {
    // The first offer waits for the slide to end, since the hint starts from the item's position
    // at that moment.
    const SeasoningValues& v = seasoningValues;
    if (sfx) sfx->PlaySoundEffect(itemInSound, v.shelfInSoundDelay);
    Tween::MoveLocalX(spices, 0, kSlideTime)
        .SetEase(Ease::OutBack)
        .SetDelay(v.shelfInDelay)
        .OwnedBy(this)
        .OnComplete([this] {
            Offer(0);
            if (seasoningValues.shelfInFreesInput) {
                if (blocker) blocker->SetActive(false);
                isAddingIng = false;
            }
        });
}

// Gives null, with an error naming the child, both when the shelf has too few children and when
// that child has no Item.
Item* SeasoningStation::ShelfItem(int child, const char* block) const {
    Transform* shelf = spices->transform();
    Item* item = child < shelf->childCount() ? shelf->GetChild(child)->gameObject()->GetComponent<Item>() : nullptr;
    if (!item)
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": ", block, " needs an Item as child ",
                       child, " of the spice shelf \"", spices->Path(), "\""));
    return item;
}

void SeasoningStation::Offer(int child) {
    Item* item = ShelfItem(child, "offering a seasoning");
    if (!item) return;
    // The drag goes on before the target is looked for, so a station without a target loses just
    // the hint and the item can still be used.
    item->gameObject()->SendMessage("EnableDrag", true);
    Transform* target = SeasoningTarget();
    if (!target) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the seasoning has no target to point at"));
        return;
    }
    const Vec3 end = target->position() + kOfferTo;
    help->ShowHelp(item->transform()->position() + kOfferFrom, end, kOfferHintDelay, false);
}

// ---- a seasoning goes in

void SeasoningStation::ItemOnTriggerEnter(GameObject* interactWith) {
    // This lock is taken before it is known what was dropped, so it covers OwnTriggerEnter too.
    // After a seasoning SpiceAdded clears it; after another item that is left to ItemReleased's
    // guard or to the station.
    if (seasoningValues.guard == SpiceGuard::InDispatcher) {
        if (isAddingIng) return;
        isAddingIng = true;
    }
    if (AddSeasoning()) return;
    OwnTriggerEnter(interactWith);
}

// True means the drop was a seasoning, even when Guarded then refuses it, so the station's own
// dispatch does not see it. The object names must match exactly. ResetProps comes before the run,
// to stop the hint and the item's drag.
bool SeasoningStation::AddSeasoning() {
    if (!selectedItem) return false;
    const std::string& name = selectedItem->gameObject()->name();
    void (SeasoningStation::*put)() = nullptr;
    if (name == "Salt") put = &SeasoningStation::PutSalt;
    if (name == "Pepper") put = &SeasoningStation::PutPepper;
    if (name == "Soya Sauce") put = &SeasoningStation::PutSauce;
    if (!put) return false;
    ResetProps();
    (this->*put)();
    return true;
}

// Tests and takes the InPut lock in one go: the first call sets puttingSpice and returns false, a
// second one before SpiceAdded returns true. With InDispatcher it returns false, because
// ItemOnTriggerEnter has already tested the other flag.
bool SeasoningStation::Guarded() {
    if (seasoningValues.guard != SpiceGuard::InPut) return false;
    if (puttingSpice) return true;
    puttingSpice = true;
    return false;
}

void SeasoningStation::PutSalt() {
    if (!Guarded()) Shake(salt.get());
}

void SeasoningStation::PutPepper() {
    if (!Guarded()) Shake(pepper.get());
}

// Two sequences start together: one moves the shaker, the other times the sprinkles, the layer's
// fade and the return. Nothing but their durations keeps them in step, so check a changed movement
// time against the sprinkle times.
void SeasoningStation::Shake(GameObject* layer) {
    const SeasoningValues& v = seasoningValues;
    if (!selectedItem) return;
    engine::Ref<GameObject> shaker = selectedItem->gameObject();
    engine::Ref<engine::ParticleSystem> sprinkle = shaker->GetComponentInChildren<engine::ParticleSystem>(true);
    engine::Ref<GameObject> shown = v.layerFade ? layer : nullptr;
    if (v.layerFade && !shown)
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the ", shaker->name(),
                       " shaker has no layer to show on the food (`salt` or `pepper` is not set)"));
    const float y = v.raiseY;

    Tween::Sequence(this)
        .Append(Tween::MoveLocal(shaker, {kRaiseX, y, 0}, kRaiseTime))
        .AppendInterval(kPause)
        .Append(Tween::RotateZ(shaker, kShakerTilt, kTiltTime))
        .AppendCallback([shaker] {
            if (shaker) shaker->transform()->SetLocalEulerAngles({0, 0, kShakerTilt});
        })
        .AppendInterval(kPause)
        .Append(Tween::MoveLocal(shaker, {kShakeX, y - kShakeDrop, 0}, kShakeLeg).SetLoops(2, engine::LoopType::PingPong));

    auto sprinkleOnce = [this, sprinkle] {
        if (sprinkle) sprinkle->Play();
        if (sfx) sfx->PlaySoundEffect(saltSound);
    };
    Tween::Sequence(this)
        .AppendInterval(kFirstSprinkle)
        .AppendCallback(sprinkleOnce)
        .AppendInterval(kSecondSprinkle)
        .AppendCallback([sprinkleOnce, shown] {
            sprinkleOnce();
            if (shown) Tween::Alpha(shown, 1, kLayerFade);
        })
        .AppendInterval(kBackToShelf)
        .AppendCallback([this, shaker] {
            if (shaker) {
                if (auto* item = shaker->GetComponent<Item>()) item->Reset();
            }
            SpiceAdded();
        });
}

void SeasoningStation::PutSauce() {
    if (Guarded()) return;
    const SeasoningValues& v = seasoningValues;
    if (!selectedItem) return;
    Transform* target = SeasoningTarget();
    if (!target) {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": the sauce has no pot, pan or bowl to go in"));
        return;
    }
    engine::Ref<GameObject> bottle = selectedItem->gameObject();
    // Parented first, so that bottleAt is a place within the bowl, pan or pot.
    bottle->transform()->SetParent(target, false);
    bottle->transform()->SetLocalPosition(v.bottleAt);
    // The layer starts after the tilt: with the default sauceDelay, SpiceAdded comes 0.65 + 0.1 +
    // 4.25 = 5 s after the drop.
    Tween::RotateZ(bottle, kBottleTilt, kBottleTiltTime).OwnedBy(this).OnComplete([this, bottle] {
        if (!bottle) return;
        const SeasoningValues& v = seasoningValues;
        if (auto* pour = bottle->GetComponentInChildren<engine::ParticleSystem>(true)) pour->Play();
        if (sfx) sfx->PlaySoundEffect(sauceSound, v.pourSoundDelay);
        auto done = [this, bottle] {
            SaucePoured();
            if (bottle) {
                if (auto* item = bottle->GetComponent<Item>()) item->Reset();
            }
            SpiceAdded();
        };
        engine::TweenHandle layer = v.sauceLayer == SauceLayer::Scale ? Tween::Scale(soyaSauce, v.sauceScale, kPourTime)
                                                                      : Tween::Alpha(soyaSauce, 1, kPourTime);
        layer.SetDelay(v.sauceDelay).OwnedBy(this).OnComplete(done);
    });
}

// ---- next seasoning or the end of the shelf

void SeasoningStation::SpiceAdded() {
    const SeasoningValues& v = seasoningValues;
    ++ingCount;
    if (v.smokeEachSpice && Has(smoke, "smoke", "a seasoning added")) smoke->SetActive(true);
    // Seasonings used so far, which is also the shelf index of the next one. With countedBefore 3,
    // ingCount 4 gives 1, the second child, and ingCount 6 gives 3, which ends the shelf.
    const int used = ingCount - v.countedBefore;
    if (used >= kSeasonings) {
        if (v.finishOutSoundDelay >= 0 && sfx) sfx->PlaySoundEffect(itemOutSound, v.finishOutSoundDelay);
        if (v.finish == Finish::SpoonHandOff) {
            ShowSpoon();
        } else {
            const std::string call = v.finishCall;
            Tween::MoveLocalX(spices, v.shelfOutX, kFinishOutSlide).SetEase(Ease::InBack).OwnedBy(this).OnComplete([this, call] {
                if (!call.empty()) Invoke(call, 0);
            });
        }
    } else {
        Offer(used);
    }
    // Opens whichever lock the guard uses, after the next item is offered or the finish has begun.
    if (v.guard == SpiceGuard::InPut) {
        puttingSpice = false;
    } else {
        isAddingIng = false;
    }
    if (blocker) blocker->SetActive(false);
    if (sfx) sfx->PlayVoiceOver();
}

// ---- the spoon goes to the stirring controller

void SeasoningStation::ShowSpoon() {
    const ShelfOutValues& v = shelfOutValues;
    if (!Has(spoon, "spoon", "the spoon hand-off") || !Has(mixingScriptObject, "mixingScriptObject", "the spoon hand-off"))
        return;
    if (v.shelf) {
        if (sfx) sfx->PlaySoundEffect(itemOutSound, v.soundDelay);
        Tween::MoveLocalX(spices, v.x, kSlideTime).SetEase(Ease::InBack);
    }
    // The spoon's slide does not wait for the shelf's; their delays alone set them apart.
    HandOverSpoon(spoon.get(), mixingScriptObject.get(), itemInSound, spoonValues, [this] {
        if (shelfOutValues.shelf && allIngredients) allIngredients->SetActive(false);
    });
}

}  // namespace game
