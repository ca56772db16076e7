/*
 * Sets the shared eating station up for plate eating and tells it, through DoneFlag, which global
 * flag belongs to the dish chosen in the scene.
 */
#include "game/stations/rice_chicken/eating_scene.h"

#include "engine/reflect/type_info.h"
#include "game/frame/constants.h"

// The names follow the enum values in order: 0 is Rice, 1 is OrangeChicken.
ENGINE_ENUM_NAMES(game::EatingScene::FoodItem, "Rice", "OrangeChicken")

namespace game {

void EatingScene::Describe(engine::TypeInfo<EatingScene>& t) {
    t.Base<EatingStation>();
    t.Require("eatNow");
    t.Require("finalParticles");
    t.Require("sfx");
    t.Field("foodItem", &EatingScene::foodItem);
}
ENGINE_REGISTER(EatingScene)

EatingScene::EatingScene() {
    startValues.findSfx = false;
    eatingValues = ValuesOf(Eater::PlateEating);
}

bool* EatingScene::DoneFlag() {
    // A foodItem outside the enum, such as 2, matches no case and ends at the null below.
    switch (foodItem) {
        case FoodItem::Rice:
            return &Constants::riceDone;
        case FoodItem::OrangeChicken:
            return &Constants::orangeChickenDone;
    }
    return nullptr;  // named by the start: no dish to mark
}

}  // namespace game
