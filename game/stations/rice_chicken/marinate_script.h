#pragma once

#include "engine/core/object.h"
#include "game/stations/common/mixing_scene.h"

namespace game {

// The batter stirring of the marinating station: the spoon goes round the bowl until the
// batter has faded in, then the marinating controller gets control back for the chicken.
class MarinateScript : public MixingScene {
    ENGINE_COMPONENT(MarinateScript)

public:
    MarinateScript() : MixingScene(ValuesOf(Stirrer::Marinate)) {}
};

}  // namespace game
