#pragma once

#include "engine/core/object.h"
#include "game/stations/common/mixing_scene.h"

namespace game {

// The chicken stirred in the batter: the scene's marinating area calls StartMarinating on a
// press, Marinate on each drag step and StopMarinating on release; the picture changes until
// the chicken is coated and the next button leads on.
class ChickenMarinateScript : public MixingScene {
    ENGINE_COMPONENT(ChickenMarinateScript)

public:
    ChickenMarinateScript() : MixingScene(ValuesOf(Stirrer::ChickenMarinate)) {}
};

}  // namespace game
