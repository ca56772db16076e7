/*
 * Lets the player sip, spoon or bite a finished dish once the feast has begun. DrinkTea and
 * EatSoup check that there is something left and pass the surface to Slurp, which lowers it a
 * step; Bite leaves a mark on the food instead. Constants::allItemsDone gates these actions, and
 * isSlurping keeps one slurp from starting during another. The sound player and the eat-now hint
 * are set from outside by SelectionScene.
 */
#include "game/menus/selection_scene_eating.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/sfx.h"
#include "game/stations/common/bite_mark.h"

namespace game {

using S = SelectionSceneEating;

void SelectionSceneEating::Describe(engine::TypeInfo<SelectionSceneEating>& t) {
    t.Base<engine::Script>();
    t.Field("teaInCup", &S::teaInCup);
    t.Field("smoke", &S::smoke);
    t.Field("plate", &S::plate);
    t.Field("bitePrefab", &S::bitePrefab);
    t.Field("soup", &S::soup);
    t.Field("isSlurping", &S::isSlurping);
    t.Field("biteSound", &S::biteSound);
    t.Field("slurpSound", &S::slurpSound);
    t.Field("help", &S::help);
    t.Field("sfx", &S::sfx);
    t.Field("eatNow", &S::eatNow);
    t.Method("DrinkTea", &S::DrinkTea);
    t.Method("EatSoup", &S::EatSoup);
    t.Method("Bite", &S::Bite);
    t.Method("StopDrinking", &S::StopDrinking);
}
ENGINE_REGISTER(SelectionSceneEating)

void SelectionSceneEating::DrinkTea() {
    if (!Constants::allItemsDone || isSlurping) return;
    if (!teaInCup) {
        engine::Log::Error(
            engine::Str(gameObject()->Path(), ": SelectionSceneEating.teaInCup is not set; nothing to sip"));
        return;
    }
    // Tested before the sip, so the last one may start just above the empty level and end below
    // it.
    if (teaInCup->transform()->localPosition().y <= kTeaEmptyLevel) return;
    Slurp(teaInCup.get(), kSipDrop);
}

void SelectionSceneEating::EatSoup() {
    if (!Constants::allItemsDone || isSlurping) return;
    if (!soup) {
        engine::Log::Error(
            engine::Str(gameObject()->Path(), ": SelectionSceneEating.soup is not set; nothing to spoon"));
        return;
    }
    // Only an exact landing stops it: a bowl filled off the step goes on down with every tap.
    if (soup->transform()->localPosition().y == kSoupEmptyLevel) return;
    Slurp(soup.get(), kSpoonDrop);
}

// The target is measured from where the surface is now, so a second slurp begun midway would start
// from an unfinished height; isSlurping prevents that until the tween completes. The callback uses
// this directly, and OwnedBy ties the tween to the script.
void SelectionSceneEating::Slurp(engine::GameObject* surface, float drop) {
    isSlurping = true;
    Play(slurpSound, "slurpSound");
    const float target = surface->transform()->localPosition().y - drop;
    engine::Tween::MoveLocalY(surface, target, kEatTime).OwnedBy(this).OnComplete([this] { isSlurping = false; });
    if (eatNow) eatNow->SetActive(false);
}

void SelectionSceneEating::Bite() {
    if (!Constants::allItemsDone) return;
    // First under the dish's bite layer, which lies over the food, so its garnish stays on top.
    if (!BiteMark::Leave(transform(), plate.get(), bitePrefab, gameObject()->Path() + ": SelectionSceneEating", 0)) return;
    Play(biteSound, "biteSound");
    if (eatNow) eatNow->SetActive(false);
}

void SelectionSceneEating::StopDrinking() {}

// A missing sfx costs only the sound: it is logged under the name in what, and the caller goes on
// to lower the surface or hide the hint.
void SelectionSceneEating::Play(const engine::AudioClip& clip, const char* what) {
    if (!sfx) {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": SelectionSceneEating.sfx is not set; ", what,
                                       " stays silent"));
        return;
    }
    sfx->PlaySoundEffect(clip);
}

}  // namespace game
