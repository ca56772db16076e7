#include "game/labs/mixing_lab.h"

#include "engine/reflect/type_info.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"

ENGINE_ENUM_NAMES(game::MixingScene::Stirrer, "Mixing", "Marinate", "ChickenMarinate", "Slurry");

namespace game {

void MixingLab::Describe(engine::TypeInfo<MixingLab>& t) {
    t.Base<MixingScene>();
    t.Field("row", &MixingLab::row);
}
ENGINE_REGISTER(MixingLab)

void MixingLab::Start() {
    Use(row);
    MixingScene::Start();
}

void MixingLab::Use(Stirrer stirrer) {
    row = stirrer;
    stirValues = ValuesOf(stirrer);
    canMix = true;  // the lab's spoon has come by the time the stirring starts
    // A mixture that fades in starts unseen, on its last picture.
    if (mixture && stirValues.progress == Progress::FadeIn) {
        mixture->sprite = engine::Resources::Picture(resourcePath + std::to_string(mixtureFrames));
        mixture->color.a = 0;
    }
}

void MixingLab::DoneMixing() {
    ++doneMixings;
    MixingScene::DoneMixing();
}

}  // namespace game
