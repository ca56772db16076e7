/*
 * Lets the player empty a bowl of soup in steps. EatSoup lowers the soup's local Y by one spoonful
 * per call, with isSlurping turning away calls while the tween runs; the step that reaches the
 * bottom offers another bowl through EmptiedDish. Start sets up the hint, the next button and the
 * delayed particles independently of the eating.
 */
#include "game/stations/noodles_soup/soup_eat_scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/scene_names.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/stations/common/emptied_dish.h"

namespace game {

using engine::Tween;

void SoupEatScene::Describe(engine::TypeInfo<SoupEatScene>& t) {
    t.Base<engine::Script>();
    t.Required("soup", &SoupEatScene::soup);
    t.Required("smoke", &SoupEatScene::smoke);
    t.Required("eatNow", &SoupEatScene::eatNow);
    t.Required("eatAgain", &SoupEatScene::eatAgain);
    t.Field("slurpSound", &SoupEatScene::slurpSound);
    t.Required("finalParticles", &SoupEatScene::finalParticles);
    t.Required("help", &SoupEatScene::help);
    t.Required("sfx", &SoupEatScene::sfx);
    t.Required("settingsButton", &SoupEatScene::settingsButton);
    t.Field("finalSoup", &SoupEatScene::finalSoup);
    t.Method("EatSoup", &SoupEatScene::EatSoup);
    t.Method("EatAgainClicked", &SoupEatScene::EatAgainClicked);
    t.Method("OnNextClick", &SoupEatScene::OnNextClick);
    // Start passes this name to Invoke as a string, so both must change together.
    t.Method("ShowParticles", &SoupEatScene::ShowParticles);
}
ENGINE_REGISTER(SoupEatScene)

void SoupEatScene::Start() {
    // The dish counts as made from here, whether or not the bowl gets eaten.
    Constants::soupDone = true;
    help->ShowBlinkHelp(kHintDelay);
    settingsButton->ShowNextButton(SceneNames::kSelection, false);
    Invoke("ShowParticles", kParticlesDelay);
}

void SoupEatScene::ShowParticles() {
    finalParticles->SetActive(true);
}

void SoupEatScene::EatSoup() {
    const float level = soup->transform()->localPosition().y;
    // At or below the bottom there is nothing left; a level off the 50-unit steps stops there too.
    if (level <= kEmptyLevel || isSlurping) return;
    eatNow->SetActive(false);
    help->StopHelp();
    isSlurping = true;
    sfx->PlaySoundEffect(slurpSound);
    // From 30 the levels go -20, -70, -120, -170, four spoonfuls. From -150 a full step would give
    // -200, so max stops it at -170.
    const float target = std::max(level - kSpoonful, kEmptyLevel);
    Tween::MoveLocalY(soup.get(), target, kSpoonfulTime).OwnedBy(this).OnComplete([this, target] {
        isSlurping = false;
        // The test uses the computed target, not the transform's position, and a clamped target is
        // the constant itself, so the exact float comparison holds.
        if (target == kEmptyLevel) EmptiedDish::ShowAgain(eatAgain.get(), smoke.get());
    });
}

void SoupEatScene::EatAgainClicked() {
    sfx->PlayButtonSound();
    EmptiedDish::PlayAgain("SoupEatScene");
}

}  // namespace game
