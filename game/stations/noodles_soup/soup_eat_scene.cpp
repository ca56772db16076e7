#include "game/stations/noodles_soup/soup_eat_scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/scene_names.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"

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
    const float target = std::max(level - kSpoonful, kEmptyLevel);
    Tween::MoveLocalY(soup.get(), target, kSpoonfulTime).OwnedBy(this).OnComplete([this, target] {
        isSlurping = false;
        if (target != kEmptyLevel) return;
        eatAgain->SetActive(true);
        Tween::Alpha(eatAgain.get(), 1, 1).SetDelay(1).SetLoops(engine::kLoopForever, engine::LoopType::PingPong);
        smoke->SetActive(false);
    });
}

void SoupEatScene::EatAgainClicked() {
    sfx->PlayButtonSound();
    const int index = engine::SceneManager::activeSceneBuildIndex();
    if (index < 0) {
        engine::Log::Error(engine::Str("SoupEatScene: scene \"", engine::SceneManager::activeSceneName(),
                                       "\" is not in the build list; it cannot be loaded again by index"));
        return;
    }
    engine::SceneManager::LoadScene(index);
}

}  // namespace game
