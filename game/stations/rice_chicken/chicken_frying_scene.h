#pragma once

#include "engine/core/object.h"
#include "game/stations/common/pan_frying_station.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Item;

// The second orange-chicken station: the stove on, oil into the pan, the battered chicken from
// the shelf in to fry golden while the bar runs.
class ChickenFryingScene : public PanFryingStation {
    ENGINE_COMPONENT(ChickenFryingScene)

public:
    static constexpr float kOfferHintDelay = 0.5f;

    engine::Ref<Item> oilBottle;
    engine::Ref<engine::GameObject> oilSwirlInPan;
    engine::Ref<Item> chickenOnShelf;

    ChickenFryingScene();

    void PowerButtonClicked() override;

protected:
    void AddToPan(Item* held) override;

private:
    void OfferChicken();
};

}  // namespace game
