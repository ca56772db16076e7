/*
 * Runs the shared eating station with one row of values picked in the scene. Start applies the row
 * through Use and only then starts the base station, so the base begins with this row's
 * eatingValues in place.
 */
#include "game/labs/bite_lab.h"

#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"
#include "game/frame/constants.h"

ENGINE_ENUM_NAMES(game::EatingStation::Eater, "DumplingEating", "NoodlesEating", "SpringRollsEating", "PlateEating");

namespace game {

void BiteLab::Describe(engine::TypeInfo<BiteLab>& t) {
    t.Base<EatingStation>();
    t.Field("row", &BiteLab::row);
    t.Field("rowText", &BiteLab::rowText);
}
ENGINE_REGISTER(BiteLab)

void BiteLab::Start() {
    Use(row);
    EatingStation::Start();
}

void BiteLab::Use(Eater eater) {
    row = eater;
    eatingValues = ValuesOf(eater);
    // The values are switched by now, so a lab without a label still changes rows.
    if (!rowText) return;
    switch (eater) {
        case Eater::DumplingEating:
            rowText->text = "Dumpling eating";
            break;
        case Eater::NoodlesEating:
            rowText->text = "Noodles eating";
            break;
        case Eater::SpringRollsEating:
            rowText->text = "Spring rolls eating";
            break;
        case Eater::PlateEating:
            rowText->text = "Plate eating";
            break;
    }
}

// Looks at row on each call, so a later Use changes the flag as well.
bool* BiteLab::DoneFlag() {
    if (row == Eater::PlateEating) return &Constants::riceDone;
    return EatingStation::DoneFlag();
}

}  // namespace game
