#include "game/menus/selection_scene_eating.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/instantiate.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/sfx.h"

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

void SelectionSceneEating::Slurp(engine::GameObject* surface, float drop) {
    isSlurping = true;
    Play(slurpSound, "slurpSound");
    const float target = surface->transform()->localPosition().y - drop;
    engine::Ref<S> self(this);
    engine::Tween::MoveLocalY(surface, target, kEatTime).OnComplete([self] {
        if (self) self->isSlurping = false;
    });
    if (eatNow) eatNow->SetActive(false);
}

void SelectionSceneEating::Bite() {
    if (!Constants::allItemsDone) return;
    if (!plate) {
        engine::Log::Error(
            engine::Str(gameObject()->Path(), ": SelectionSceneEating.plate is not set; no bite mark"));
        return;
    }
    if (bitePrefab.empty()) {
        engine::Log::Error(
            engine::Str(gameObject()->Path(), ": SelectionSceneEating.bitePrefab is not set; no bite mark"));
        return;
    }
    engine::Vec3 point = transform()->position();
    if (!engine::Camera::ScreenPointToWorldPointInRectangle(transform(),
                                                            engine::EventSystem::pointerPosition(), point))
        engine::Log::Warning(
            engine::Str(gameObject()->Path(), ": the dish is seen edge-on; the bite goes to its centre"));
    engine::GameObject* mark = engine::Instantiate(bitePrefab);
    if (!mark) {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": bite mark template \"", bitePrefab.path(),
                                       "\" could not be made"));
        return;
    }
    // First under the plate, so the food drawn as the plate's other children stays over it.
    mark->transform()->SetParent(plate.get(), false);
    mark->transform()->SetSiblingIndex(0);
    mark->transform()->SetPosition(point);
    Play(biteSound, "biteSound");
    if (eatNow) eatNow->SetActive(false);
}

void SelectionSceneEating::StopDrinking() {}

void SelectionSceneEating::Play(const engine::AudioClip& clip, const char* what) {
    if (!sfx) {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": SelectionSceneEating.sfx is not set; ", what,
                                       " stays silent"));
        return;
    }
    sfx->PlaySoundEffect(clip);
}

}  // namespace game
