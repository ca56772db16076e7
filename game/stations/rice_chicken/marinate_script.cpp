/*
 * Describes the batter stirring to the reflection system: it registers no fields of its own and
 * only marks, by name, the inherited ones that this station requires.
 */
#include "game/stations/rice_chicken/marinate_script.h"

#include "engine/reflect/type_info.h"

namespace game {

void MarinateScript::Describe(engine::TypeInfo<MarinateScript>& t) {
    t.Base<MixingScene>();
    for (const char* f : {"bowl", "mixture", "spatulla", "spatullaImage", "spatullaInBowl", "spatullaOutOfBowl",
                          "progressBar", "progressBarFiller", "progressBarFillerItem", "finalParticles",
                          "sceneManager", "sfx"})
        t.Require(f);
}
ENGINE_REGISTER(MarinateScript)

}  // namespace game
