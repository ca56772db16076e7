#include "game/frame/loading_scene.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "engine/render/sprite_warmer.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/ads/ads_facade.h"
#include "game/frame/constants.h"
#include "game/frame/scene_names.h"

namespace game {

namespace {
// The bar is tweened for longer than the scene lasts, so it is still filling when we leave.
constexpr float kBarTime = 4.0f;
constexpr float kBeforeAd = 2.0f;
constexpr float kAfterAd = 0.075f;
}  // namespace

void LoadingScene::Describe(engine::TypeInfo<LoadingScene>& t) {
    t.Base<engine::Script>();
    t.Field("bar", &LoadingScene::bar);
    t.Method("ReplaceScene", &LoadingScene::ReplaceScene);
}
ENGINE_REGISTER(LoadingScene)

void LoadingScene::Start() {
    if (AdsFacade* ads = AdsFacade::Find()) {
        adsManager = dynamic_cast<engine::Object*>(ads);
        ads->HideBanner();
    }
    if (bar) {
        engine::Tween::MoveLocalX(bar, 0.0f, kBarTime);
    } else {
        engine::Log::Error("LoadingScene: field \"bar\" is not set; no bar fills");
    }
    StartCoroutine("ReplaceScene");
    // Two seconds to spare: the next scene's pictures are made now, not in its first frame.
    const std::string& next = Constants::nextScene;
    if (next != SceneNames::kLoading && engine::SceneManager::SceneExists(next))
        engine::SpriteWarmer::WarmScene(next);
}

engine::Routine LoadingScene::ReplaceScene() {
    co_await engine::Wait(kBeforeAd);
    if (Constants::showAdOnLoad) {
        if (auto* ads = dynamic_cast<AdsFacade*>(adsManager.get())) ads->ShowAdmobInterstitial();
    }
    Constants::showAdOnLoad = false;
    co_await engine::Wait(kAfterAd);
    // A target that exists may still fail to load; the main menu always has a way on.
    engine::SceneManager::LoadScene(Target(Constants::nextScene), SceneNames::kMainMenu);
}

std::string LoadingScene::Target(const std::string& nextScene) {
    const char* wrong = nullptr;
    if (nextScene.empty()) {
        wrong = "is empty";
    } else if (nextScene == SceneNames::kLoading) {
        wrong = "names the loading scene itself";
    } else if (!engine::SceneManager::SceneExists(nextScene)) {
        wrong = "names no scene";
    }
    if (!wrong) return nextScene;
    engine::Log::Error(engine::Str("LoadingScene: Constants.nextScene \"", nextScene, "\" ", wrong,
                                   "; loading \"", SceneNames::kMainMenu, "\" instead"));
    return SceneNames::kMainMenu;
}

}  // namespace game
