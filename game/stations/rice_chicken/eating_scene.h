#pragma once

#include "engine/core/object.h"
#include "game/stations/common/eating_station.h"

namespace game {

// The plate eating scene of the rice and of the orange chicken: the food on its plate is
// finished as the scene starts and eaten bite by bite; which dish it is comes from the scene.
class EatingScene : public EatingStation {
    ENGINE_COMPONENT(EatingScene)

public:
    enum class FoodItem { Rice = 0, OrangeChicken = 1 };

    FoodItem foodItem = FoodItem::Rice;

    EatingScene();

protected:
    bool* DoneFlag() override;
};

}  // namespace game
