#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/stations/common/seasoning_station.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// The seasoning lab: the spice shelf comes in over a bowl of filling with one station's row of
// values, salt, pepper and sauce go in, and the spoon is handed to the stirring controller.
// The row is set in the scene; tests switch it with Use.
class SeasoningLab : public SeasoningStation {
    ENGINE_COMPONENT(SeasoningLab)

public:
    static constexpr float kShelfCall = 0.5f;

    engine::Ref<engine::Transform> bowl;
    Seasoner row = Seasoner::Ingredients;
    engine::Ref<engine::Text> rowText;
    engine::Ref<engine::Text> finishText;

    SeasoningLab();

    void Start() override;
    // That station's values, its count before the shelf, the shelf in after kShelfCall.
    void Use(Seasoner station);
    // The finishing calls of the stations whose shelf leaves.
    void ShowToppings();
    void StartBoiling();
    // The message a stirrer that hands control back sends.
    void ShowChickenPlate();

    const SeasoningValues& values() const { return seasoningValues; }
    std::string finished() const { return finishedBy; }

protected:
    engine::Transform* SeasoningTarget() const override { return bowl.get(); }

private:
    std::string finishedBy;
};

}  // namespace game
