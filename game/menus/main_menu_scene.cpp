#include "game/menus/main_menu_scene.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/music.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"

namespace game {

void MainMenuScene::Describe(engine::TypeInfo<MainMenuScene>& t) {
    t.Base<engine::Script>();
    t.Method("PlayClicked", &MainMenuScene::PlayClicked);
}
ENGINE_REGISTER(MainMenuScene)

void MainMenuScene::Start() {
    if (engine::GameObject* go = engine::GameObject::Find("Sfx")) sfx = go->GetComponent<Sfx>();
    // Read before it is cleared: the full menu will offer its interstitial and rate dialog on it.
    [[maybe_unused]] int fromGamePlay = StoredKeys::isFromGamePlay.Read();
    Music::Create();
    StoredKeys::isFromGamePlay.Write(0);
}

void MainMenuScene::PlayClicked() {
    if (sfx) sfx->PlayButtonSound();
    engine::SceneManager::LoadScene(SceneNames::kSelection);
}

}  // namespace game
