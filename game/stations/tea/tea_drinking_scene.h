#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The last tea station: the pot pours a cup by itself, then the player drinks it in four
// sips. The first sip offers the way back to the table; an empty cup offers another one.
class TeaDrinkingScene : public StationScene {
    ENGINE_COMPONENT(TeaDrinkingScene)

public:
    engine::Ref<engine::GameObject> teaPot;
    engine::Ref<engine::Transform> teaStream;
    std::vector<engine::Sprite> teaStreamSprites;
    engine::Ref<engine::GameObject> teaInCup;
    engine::Ref<engine::GameObject> drinkNow;
    engine::Ref<engine::GameObject> drinkAgain;
    engine::Ref<engine::GameObject> smoke;  // the steam over the cup
    engine::Ref<engine::GameObject> particles;
    engine::AudioClip itemOutSound;
    engine::AudioClip teaPourSound;
    engine::AudioClip slurpSound;
    bool isSlurping = false;

    // Kept with the other stations' names; nothing here reads them.
    engine::Ref<engine::GameObject> finalTea;
    engine::AudioClip itemInSound;

    TeaDrinkingScene();

    void Start() override;

    // One sip per call, none while one runs or once the cup is empty.
    void DrinkTea();
    // Ends a sip where it stands, and frees the cup for the next one.
    void StopDrinking();
    void DrinkAgainClicked();

private:
    void PourTea();
    void EnableDrinking();
    // Over the cup only once there is tea in it.
    void ShowSteam();
};

}  // namespace game
