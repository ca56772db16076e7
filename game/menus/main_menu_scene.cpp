#include "game/menus/main_menu_scene.h"

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/music.h"
#include "game/frame/sfx.h"

namespace game {

namespace {
constexpr const char* kFromGamePlayKey = "isFromGamePlay";
constexpr const char* kSelectionScene = "Selection Scene";
}  // namespace

void MainMenuScene::Describe(engine::TypeInfo<MainMenuScene>& t) {
    t.Base<engine::Script>();
    t.Method("PlayClicked", &MainMenuScene::PlayClicked);
}
ENGINE_REGISTER(MainMenuScene)

void MainMenuScene::Start() {
    if (engine::GameObject* go = engine::GameObject::Find("Sfx")) sfx = go->GetComponent<Sfx>();
    // Read before it is cleared: the full menu will offer its interstitial and rate dialog on it.
    [[maybe_unused]] int fromGamePlay = engine::Prefs::GetInt(kFromGamePlayKey, 0);
    Music::Create();
    engine::Prefs::SetInt(kFromGamePlayKey, 0);
}

void MainMenuScene::PlayClicked() {
    if (sfx) sfx->PlayButtonSound();
    engine::SceneManager::LoadScene(kSelectionScene);
}

}  // namespace game
