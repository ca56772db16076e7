#pragma once

#include "engine/core/object.h"
#include "game/stations/common/eating_station.h"

namespace game {

// The last spring-rolls station: the fried rolls on their plate, eaten bite by bite; the rolls
// count as finished and the way back to the table is open from the start.
class SpringRollsEatingScene : public EatingStation {
    ENGINE_COMPONENT(SpringRollsEatingScene)

public:
    SpringRollsEatingScene();
};

}  // namespace game
