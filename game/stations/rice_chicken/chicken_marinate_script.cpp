/*
 * Registers a mixing scene that adds no behaviour to its base, and marks by name the inherited
 * fields that the scene has to supply.
 */
#include "game/stations/rice_chicken/chicken_marinate_script.h"

#include "engine/reflect/type_info.h"

namespace game {

void ChickenMarinateScript::Describe(engine::TypeInfo<ChickenMarinateScript>& t) {
    t.Base<MixingScene>();
    for (const char* f : {"resourcePath", "nextScene", "mixture", "progressBar", "progressBarFiller",
                          "progressBarFillerItem", "finalParticles", "sfx"})
        t.Require(f);
}
ENGINE_REGISTER(ChickenMarinateScript)

}  // namespace game
