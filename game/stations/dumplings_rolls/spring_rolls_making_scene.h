#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/wrapping_station.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

// The second spring-rolls station: three times a rice paper onto the work plate, a spoonful of
// filling onto it, a tap that rolls it up, and the roll onto the serving plate.
class SpringRollsMakingScene : public WrappingStation {
    ENGINE_COMPONENT(SpringRollsMakingScene)

public:
    static constexpr int kRolls = kPieces;
    static constexpr float kRollFramesPerSecond = 4;

    engine::Ref<engine::Transform> plate;  // the work plate; carries the button bound to PlateClicked
    engine::Ref<engine::Image> paperInPlate;  // the roll-up plays on its picture
    engine::Ref<engine::GameObject> minceInPlate;
    engine::Ref<engine::GameObject> rollInPlate;
    std::vector<engine::Sprite> rollAnimSprites;
    engine::Sprite paperSprite;
    engine::Ref<engine::Transform> rollsPlate;  // its first three children: the rolls on it
    engine::Ref<engine::Transform> papers;      // the stack, each an Item "Paper"

    SpringRollsMakingScene();

    void PlateClicked();

    int rolls() const { return made(); }
    // Seconds the paper takes to roll up.
    float rollUpTime() const { return static_cast<float>(rollAnimSprites.size()) / kRollFramesPerSecond; }

protected:
    Parts Wrapping() const override;
    void PieceServed() override;

private:
    void EnableRollDrag();
};

}  // namespace game
