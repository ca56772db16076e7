#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}

namespace game {

class SettingsButton;

// The feast's menu at the table, standing in for the settings button it hides: its buttons
// hand on to that settings button, which stays inactive but still does the work.
class FinalMenu : public engine::Script {
    ENGINE_COMPONENT(FinalMenu)

public:
    engine::Ref<engine::GameObject> menu;
    engine::Ref<SettingsButton> settingsButton;

    void HomeClicked();
    void FBLikeClicked();
    void CameraClicked();
    void RateClicked();

private:
    SettingsButton* Target(const char* operation);
};

}  // namespace game
