#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Help;
class SettingsButton;
class Sfx;

// The last soup station: a full bowl eaten spoonful by spoonful, the way back to the table
// offered from the start; an empty bowl offers another one.
class SoupEatScene : public engine::Script {
    ENGINE_COMPONENT(SoupEatScene)

public:
    static constexpr float kSpoonful = 50;
    static constexpr float kSpoonfulTime = 0.9f;
    // The soup's local Y in an empty bowl; a full one stands a whole number of spoonfuls above.
    static constexpr float kEmptyLevel = -170;
    static constexpr float kParticlesDelay = 0.6f;
    static constexpr float kHintDelay = 0.7f;

    engine::Ref<engine::GameObject> soup;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::GameObject> eatNow;
    engine::Ref<engine::GameObject> eatAgain;
    engine::AudioClip slurpSound;
    engine::Ref<engine::GameObject> finalParticles;
    engine::Ref<Help> help;
    engine::Ref<Sfx> sfx;
    engine::Ref<SettingsButton> settingsButton;
    engine::Ref<engine::GameObject> finalSoup;  // kept with the other stations'; nothing reads it

    void Start() override;

    // One spoonful per call; none while one runs or once the bowl is empty.
    void EatSoup();
    void EatAgainClicked();
    void OnNextClick() {}
    void ShowParticles();

    bool slurping() const { return isSlurping; }

private:
    bool isSlurping = false;
};

}  // namespace game
