#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "game/ads/ads_facade.h"

namespace engine {
class GameObject;
}

namespace game {

// The modal panels of a scene: home, restart, rate, exit and watch a video. A shown panel
// pauses all audio; any of its buttons hides it, gives back normal time and audio, and
// then does its action.
class DialogsScript : public engine::Script {
    ENGINE_COMPONENT(DialogsScript)

public:
    engine::Ref<engine::GameObject> mainMenuDialog;
    engine::Ref<engine::GameObject> restartDialog;
    engine::Ref<engine::GameObject> rateDialog;
    engine::Ref<engine::GameObject> exitDialog;
    engine::Ref<engine::GameObject> watchVideoDialog;

    void Awake() override;
    void Start() override;

    void ShowMainMenuDialog();
    void HomeClicked();
    void ShowRestartDialog();
    void RestartClicked();
    void ShowExitDialog();
    void ExitClicked();
    void ShowRateDialog();
    // Also the rate buttons elsewhere, with no panel up: it closes and opens the store page.
    void RateClicked();
    // Opens only when the internet answers; `onSuccessEvent` waits for a watched video.
    void ShowWatchVideoDialog(std::function<void()> onSuccessEvent);
    // For scene-bound buttons, which carry no callback.
    void ShowWatchVideoDialog();
    void WatchVideoClicked();
    void NoClicked();
    void Pause();

    // The panel shown now, or null.
    engine::GameObject* visible() const { return visibleDialog.get(); }

private:
    void Show(engine::GameObject* dialog, const char* field);
    void Close();
    bool CheckInternet();

    engine::Ref<engine::GameObject> visibleDialog;
    std::function<void()> onVideoSuccessEvent;
    // Weak: the facade lives across scene loads, but a scene may outlast it.
    engine::Ref<AdsFacade> adsManager;
};

}  // namespace game
