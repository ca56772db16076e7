#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "game/frame/scene_names.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SettingsButton;
class Sfx;

// The serving scene: the finished dish on its plate, decorated with the finger. The way on is
// open from the start; leaving by it hands the dish, toppings and all, to the finished dishes,
// so the table shows it as it was decorated.
class DressingScene : public engine::Script {
    ENGINE_COMPONENT(DressingScene)

public:
    engine::Ref<engine::GameObject> food;
    // The finished-dish name the table looks for.
    std::string foodName;
    engine::Ref<SettingsButton> settingsButton;
    std::string nextSceneName = SceneNames::kSelection;

    void Start() override;
    // Bound to the next button's click, so it runs before the next scene loads.
    void OnNextClick();

    // Shrinks `dish` into the size of `place` (a finished dish of the table), keeping its
    // look: the table gives a dish its place's scale, so the contents carry the fit.
    static void FitInto(engine::Transform* dish, const engine::Transform* place);

private:
    engine::Ref<Sfx> sfx;
};

}  // namespace game
