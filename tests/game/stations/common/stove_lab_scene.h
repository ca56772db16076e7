#pragma once

#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class Transform;
}

namespace game {
class Item;
}

namespace lab {

// A station with the boiling-water values and nothing of its own but the jug and the pan, so
// the shared blocks can be driven one by one. It opens the values and blocks to the tests.
class StoveLabScene : public game::StationScene {
    ENGINE_COMPONENT(StoveLabScene)

public:
    engine::Ref<engine::Transform> saucePan;
    engine::Ref<game::Item> waterJug;

    // Drops the lab accepted: the jug overlapping anything it may interact with.
    int acceptedDrops = 0;

    StoveLabScene();

    void PowerButtonClicked() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void BoilWater();

    using StationScene::handlerValues;
    using StationScene::handOffValues;
    using StationScene::heatingValues;
    using StationScene::smokeValues;
    using StationScene::startValues;
    using StationScene::stoveValues;
    using StationScene::turnOffValues;

    using StationScene::FadeBubbles;
    using StationScene::PlayBubbleAnimation;
    using StationScene::ResetProps;
    using StationScene::RunProgressBar;
    using StationScene::ShowHelp;
    using StationScene::SmokePuff;
    using StationScene::StartHeating;

    void SetShowHelp(bool on) { showHelp = on; }
    void SetAddingIng(bool on) { isAddingIng = on; }
};

}  // namespace lab
