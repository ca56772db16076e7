#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}

namespace game {

class Help;
class SettingsButton;

// The controller of the frame lab: its buttons finish the "station" in each of the ways a
// real one does, and run the hint hand between two props, so the shared frame can be tried.
class FrameLab : public engine::Script {
    ENGINE_COMPONENT(FrameLab)

public:
    engine::Ref<SettingsButton> settings;
    engine::Ref<Help> help;
    engine::Ref<engine::GameObject> from;  // where the hints start
    engine::Ref<engine::GameObject> to;    // where they point
    std::string nextSceneName;
    std::string backSceneName;
    // What the scene-bound hand-offs saw: a station's work on next runs before the next
    // scene is stored, so this holds the scene stored before the click.
    std::string sceneStoredAtNextClick;
    int nextClicks = 0;
    int backClicks = 0;

    void ShowNextAnimated();
    void ShowNextWithVoiceOver();
    void ShowNextPlain();
    void ShowBack();
    void DragHint();
    void BlinkHint();
    void BackNForthHint();
    void StopHint();
    // Bound to the settings button's next and back events in the scene.
    void OnNextClick();
    void OnBackClick();

private:
    bool Ready(bool ok, const char* missing) const;
    bool HasSettings() const;
    bool HasHints() const;
};

}  // namespace game
