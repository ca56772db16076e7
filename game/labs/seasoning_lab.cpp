/*
 * Runs the shared seasoning station with a row of values that can be switched while the lab is
 * open. Start sets up the station and then calls Use, which loads the row, resets the count and
 * the sauce layer and schedules the shelf. The finishing methods only record which of them was
 * called, and two of them also show it on screen.
 */
#include "game/labs/seasoning_lab.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"

ENGINE_ENUM_NAMES(game::SeasoningStation::Seasoner, "Ingredients", "RiceMaking", "NoodlesFrying", "SoupMaking");

namespace game {

namespace {
const char* RowName(SeasoningStation::Seasoner s) {
    switch (s) {
        case SeasoningStation::Seasoner::Ingredients:
            return "Ingredients";
        case SeasoningStation::Seasoner::RiceMaking:
            return "Rice making";
        case SeasoningStation::Seasoner::NoodlesFrying:
            return "Noodles frying";
        case SeasoningStation::Seasoner::SoupMaking:
            return "Soup making";
    }
    return "";
}
}  // namespace

void SeasoningLab::Describe(engine::TypeInfo<SeasoningLab>& t) {
    t.Base<SeasoningStation>();
    t.Field("bowl", &SeasoningLab::bowl);
    t.Field("row", &SeasoningLab::row);
    t.Field("rowText", &SeasoningLab::rowText);
    t.Field("finishText", &SeasoningLab::finishText);
    t.Method("ShowToppings", &SeasoningLab::ShowToppings);
    t.Method("ShowChickenPlate", &SeasoningLab::ShowChickenPlate);
    t.Method("StartBoiling", &SeasoningLab::StartBoiling);
}
ENGINE_REGISTER(SeasoningLab)

SeasoningLab::SeasoningLab() {
    // Use later changes only the guard settings in handlerValues, so blocker keeps the value given
    // here.
    startValues.wirePowerButton = false;
    handlerValues.blocker = true;
    showHelp = true;
}

void SeasoningLab::Start() {
    // Use has to follow, so that the row's count and sauce layer are what the station is left
    // with.
    StartStation();
    Use(row);
}

void SeasoningLab::Use(Seasoner station) {
    row = station;
    seasoningValues = ValuesOf(station);
    // The drop guard each station clears on release besides the seasoning's own.
    handlerValues.guard = Guard::None;
    if (station == Seasoner::RiceMaking || station == Seasoner::NoodlesFrying) handlerValues.guard = Guard::Always;
    if (station == Seasoner::SoupMaking) {
        handlerValues.guard = Guard::ItemNamed;
        handlerValues.guardItem = "Spoon";
    }
    // Starts from the row's own figure rather than zero, which also drops whatever was counted
    // under the previous row.
    ingCount = seasoningValues.countedBefore;
    // The sauce layer waits small to grow, or unseen to fade in.
    if (soyaSauce) {
        const bool fades = seasoningValues.sauceLayer == SauceLayer::Alpha;
        // Size and alpha are both set in either case, so nothing is left over from the last row: a
        // fading layer has scale 1 and alpha 0, a growing one scale 0.2 and alpha 1.
        soyaSauce->transform()->SetLocalScale(fades ? engine::Vec3{1, 1, 1} : engine::Vec3{0.2f, 0.2f, 1});
        if (auto* image = soyaSauce->GetComponent<engine::Image>()) image->color.a = fades ? 0 : 1;
    }
    if (rowText) rowText->text = RowName(station);
    // Drops a call still waiting from an earlier Use. With rows switched at 0 and 0.3 s, the shelf
    // is called once at 0.8 s, not also at 0.5 s.
    CancelInvoke("ShowSpices");
    Invoke("ShowSpices", kShelfCall);
}

void SeasoningLab::ShowChickenPlate() {
    // Only the name is kept; finishText stays as it was.
    finishedBy = "ShowChickenPlate";
}

void SeasoningLab::ShowToppings() {
    finishedBy = "ShowToppings";
    if (finishText) finishText->text = "Toppings next";
}

void SeasoningLab::StartBoiling() {
    finishedBy = "StartBoiling";
    if (finishText) finishText->text = "Boiling next";
}

}  // namespace game
