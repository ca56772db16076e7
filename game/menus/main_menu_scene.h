#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace game {

class Sfx;

// The title screen for now: starts the music and sends the player to the table.
class MainMenuScene : public engine::Script {
    ENGINE_COMPONENT(MainMenuScene)

public:
    void Start() override;
    void PlayClicked();

private:
    engine::Ref<Sfx> sfx;
};

}  // namespace game
