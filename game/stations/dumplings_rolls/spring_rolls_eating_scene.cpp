/*
 * Registers the spring rolls' eating station and picks its set of eating values; the class
 * overrides no method, so the EatingStation base runs the play.
 */
#include "game/stations/dumplings_rolls/spring_rolls_eating_scene.h"

#include "engine/reflect/type_info.h"

namespace game {

void SpringRollsEatingScene::Describe(engine::TypeInfo<SpringRollsEatingScene>& t) {
    t.Base<EatingStation>();
    t.Require("sfx");
    t.Require("eatNow");
    t.Require("finalParticles");
}
ENGINE_REGISTER(SpringRollsEatingScene)

SpringRollsEatingScene::SpringRollsEatingScene() {
    startValues.findSfx = false;
    eatingValues = ValuesOf(Eater::SpringRollsEating);
}

}  // namespace game
