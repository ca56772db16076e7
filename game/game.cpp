// The game's components register themselves with the engine as this library is linked
// whole into every program that runs the game.
//
// What the scene manager is told here keeps a missing or broken scene file from leaving the
// child on a scene that only ever leads on: the game starts and goes on to a scene that plays.
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/loading_scene.h"
#include "game/frame/scene_names.h"

namespace game {

namespace {

const bool kSceneFlow = [] {
    using engine::SceneManager;
    SceneManager::SetBuiltInBuildList({SceneNames::kBuildOrder.begin(), SceneNames::kBuildOrder.end()});
    // The splash only leads to the menu, and the menu's Play to the table.
    SceneManager::SetFallback(SceneNames::kSplash, [] { return std::string(SceneNames::kMainMenu); });
    SceneManager::SetFallback(SceneNames::kMainMenu, [] { return std::string(SceneNames::kSelection); });
    // Every dish and Home pass through the loading scene: without it, straight where it leads.
    SceneManager::SetFallback(SceneNames::kLoading,
                              [] { return LoadingScene::Target(Constants::nextScene); });
    return true;
}();

}  // namespace

}  // namespace game
