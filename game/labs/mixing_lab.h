#pragma once

#include "game/stations/common/mixing_scene.h"

namespace game {

// The stirring controller of the seasoning lab with one stirrer's row of values (the mixing
// scene's own by default); tests switch it with Use before the spoon arrives.
class MixingLab : public MixingScene {
    ENGINE_COMPONENT(MixingLab)

public:
    Stirrer row = Stirrer::Mixing;

    void Start() override;
    void Use(Stirrer stirrer);
    // Counts its calls, so a test sees the station move on once.
    void DoneMixing() override;

    int doneMixings = 0;

    const StirValues& values() const { return stirValues; }
};

}  // namespace game
