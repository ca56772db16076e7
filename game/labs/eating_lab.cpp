/*
 * Stands in for the table's own check: one click marks all items done and swaps the feast button
 * for eatNow.
 */
#include "game/labs/eating_lab.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "game/frame/constants.h"

namespace game {

void EatingLab::Describe(engine::TypeInfo<EatingLab>& t) {
    t.Base<engine::Script>();
    t.Field("eatNow", &EatingLab::eatNow);
    t.Field("feastButton", &EatingLab::feastButton);
    t.Method("FeastClicked", &EatingLab::FeastClicked);
}
ENGINE_REGISTER(EatingLab)

void EatingLab::FeastClicked() {
    // Set first, so anything that runs as eatNow wakes already finds it true.
    Constants::allItemsDone = true;
    if (eatNow) eatNow->SetActive(true);
    if (feastButton) feastButton->SetActive(false);
}

}  // namespace game
