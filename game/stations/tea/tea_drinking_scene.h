#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Help;
class Item;
class SettingsButton;
class Sfx;

// The last tea station: the pot pours a cup by itself, then the player drinks it in four
// sips. The first sip offers the way back to the table; an empty cup offers another one.
class TeaDrinkingScene : public engine::Script {
    ENGINE_COMPONENT(TeaDrinkingScene)

public:
    static constexpr float kPourDelay = 1;
    static constexpr float kSipDrop = 52.5f;
    static constexpr float kSipTime = 0.9f;
    // The tea's local Y in an empty cup: four sips below a full one at 0.
    static constexpr float kEmptyLevel = -210;

    engine::Ref<engine::GameObject> teaPot;
    engine::Ref<engine::Transform> teaStream;
    std::vector<engine::Sprite> teaStreamSprites;
    engine::Ref<engine::GameObject> teaInCup;
    engine::Ref<engine::GameObject> drinkNow;
    engine::Ref<engine::GameObject> drinkAgain;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::GameObject> particles;
    engine::AudioClip itemOutSound;
    engine::AudioClip teaPourSound;
    engine::AudioClip slurpSound;
    engine::Ref<Help> help;
    engine::Ref<Sfx> sfx;
    engine::Ref<SettingsButton> settingsButton;
    bool isSlurping = false;

    // Kept with the other stations' names; nothing here reads them.
    engine::Ref<engine::GameObject> finalTea;
    engine::AudioClip itemInSound;
    engine::Ref<Item> selectedItem;
    bool showHelp = true;
    bool isAddingIng = false;

    void Start() override;

    // One sip per call, none while one runs or once the cup is empty.
    void DrinkTea();
    // Ends a sip where it stands, and frees the cup for the next one.
    void StopDrinking();
    void DrinkAgainClicked();
    void OnNextClick();

private:
    void PourTea();
    void EnableDrinking();
    // Over the cup only once there is tea in it.
    void ShowSteam();
    void ShowNextButton();

    void Play(const engine::AudioClip& clip, float delay = 0);
};

}  // namespace game
