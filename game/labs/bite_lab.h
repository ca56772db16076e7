#pragma once

#include "game/stations/common/eating_station.h"

namespace engine {
class Text;
}

namespace game {

// The bite lab: a plate of dumplings to eat with one eating scene's row of values. The row is
// set in the scene; tests switch it with Use before the scene starts.
class BiteLab : public EatingStation {
    ENGINE_COMPONENT(BiteLab)

public:
    Eater row = Eater::SpringRollsEating;
    engine::Ref<engine::Text> rowText;

    BiteLab() = default;

    void Start() override;
    void Use(Eater eater);

    const EatingValues& values() const { return eatingValues; }

protected:
    // The plate eating scene's own food decides; the lab's is rice.
    bool* DoneFlag() override;
};

}  // namespace game
