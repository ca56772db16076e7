#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}

namespace game {

// The scene most scene changes pass through: fills its bar, may show an interstitial on
// the way, then loads Constants::nextScene 2.075 s after it started.
class LoadingScene : public engine::Script {
    ENGINE_COMPONENT(LoadingScene)

public:
    engine::Ref<engine::GameObject> bar;  // the moving part of the bar; its local X goes to 0

    void Start() override;
    engine::Routine ReplaceScene();

    // The scene ReplaceScene ends in: nextScene, unless it is empty, names no scene or names
    // this one, which would leave the child on the loading screen; then the main menu (logged).
    // A target whose file fails to load falls back to the main menu the same way. When this
    // scene itself cannot load, the scene manager goes straight to Target (game.cpp).
    static std::string Target(const std::string& nextScene);

private:
    // The component behind the ads facade, held weakly: the facade may go before we ask it.
    engine::Ref<engine::Object> adsManager;
};

}  // namespace game
