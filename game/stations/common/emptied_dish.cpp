/*
 * Handles the end of a drunk or eaten dish: one call swaps the steam for a pulsing button, the
 * other reloads the active scene.
 */
#include "game/stations/common/emptied_dish.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"

namespace game {

void EmptiedDish::ShowAgain(engine::GameObject* again, engine::GameObject* steam) {
    if (again) {
        again->SetActive(true);
        // The tween runs towards alpha 1, so the pulse is visible only if the button starts out
        // more transparent.
        engine::Tween::Alpha(again, 1, 1).SetDelay(1).SetLoops(engine::kLoopForever, engine::LoopType::PingPong);
    }
    if (steam) steam->SetActive(false);
}

void EmptiedDish::PlayAgain(const char* owner) {
    const int index = engine::SceneManager::activeSceneBuildIndex();
    if (index < 0) {
        engine::Log::Error(engine::Str(owner, ": scene \"", engine::SceneManager::activeSceneName(),
                                       "\" is not in the build list; it cannot be loaded again by index"));
        return;
    }
    engine::SceneManager::LoadScene(index);
}

}  // namespace game
