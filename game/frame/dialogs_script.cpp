/*
 * Shows one modal panel at a time and carries out the choice made on it. The public show methods
 * all end in Show, which swaps the visible panel, and the button handlers begin with Close, which
 * undoes the pause before the action runs. Stopping game time is a separate step, Pause, that Show
 * does not take. The video panel alone has a condition, a network probe, and it keeps a callback
 * until its yes button hands that to the ads.
 */
#include "game/frame/dialogs_script.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/platform/web.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/parental_gate.h"
#include "game/frame/scene_names.h"
#include "game/frame/show_toast.h"
#include "game/frame/language.h"

namespace game {

namespace {
// Long enough for a slow phone line, short enough that a tap never seems to hang.
constexpr float kProbeTimeout = 2.0f;
}  // namespace

void DialogsScript::Describe(engine::TypeInfo<DialogsScript>& t) {
    using Self = DialogsScript;
    t.Base<engine::Script>();
    t.Field("mainMenuDialog", &Self::mainMenuDialog);
    t.Field("restartDialog", &Self::restartDialog);
    t.Field("rateDialog", &Self::rateDialog);
    t.Field("exitDialog", &Self::exitDialog);
    t.Field("watchVideoDialog", &Self::watchVideoDialog);
    t.Method("ShowMainMenuDialog", &Self::ShowMainMenuDialog);
    t.Method("HomeClicked", &Self::HomeClicked);
    t.Method("ShowRestartDialog", &Self::ShowRestartDialog);
    t.Method("RestartClicked", &Self::RestartClicked);
    t.Method("ShowExitDialog", &Self::ShowExitDialog);
    t.Method("ExitClicked", &Self::ExitClicked);
    t.Method("ShowRateDialog", &Self::ShowRateDialog);
    t.Method("RateClicked", &Self::RateClicked);
    // The name is overloaded, so the cast picks the form without arguments.
    t.Method("ShowWatchVideoDialog", static_cast<void (Self::*)()>(&Self::ShowWatchVideoDialog));
    t.Method("WatchVideoClicked", &Self::WatchVideoClicked);
    t.Method("NoClicked", &Self::NoClicked);
    t.Method("Pause", &Self::Pause);
}
ENGINE_REGISTER(DialogsScript)

void DialogsScript::Awake() {
    // Every scene with a way out of the game (rate, the social page, more games) has these
    // panels: from here on its links wait for a grown-up.
    ParentalGate::Install();
}

void DialogsScript::Start() {
    // Looked up once per scene; a facade that appears later is not picked up, and the video button
    // then only closes its panel.
    adsManager = AdsFacade::Find();
}

void DialogsScript::ShowMainMenuDialog() {
    Show(mainMenuDialog, "mainMenuDialog");
}

void DialogsScript::HomeClicked() {
    // Time scale and audio pause belong to the whole engine, not to this scene, so they are put
    // back before the scene changes.
    Close();
    Constants::nextScene = SceneNames::kMainMenu;
    engine::SceneManager::LoadScene(SceneNames::kLoading);
}

void DialogsScript::ShowRestartDialog() {
    Show(restartDialog, "restartDialog");
}

void DialogsScript::RestartClicked() {
    Close();
    // Straight back in, without the loading scene: the dish in progress starts over.
    engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

void DialogsScript::ShowExitDialog() {
    Show(exitDialog, "exitDialog");
}

void DialogsScript::ExitClicked() {
    Close();
    engine::Application::Quit();
}

void DialogsScript::ShowRateDialog() {
    Show(rateDialog, "rateDialog");
}

void DialogsScript::RateClicked() {
    Close();
    const std::string page = engine::Config::Get("storePage");
    // Without a configured store page the tap only closes the panel.
    if (!page.empty()) engine::Application::OpenURL(page);
}

void DialogsScript::ShowWatchVideoDialog(std::function<void()> onSuccessEvent) {
    // Offline, nothing changes: no panel opens and the callback of an earlier request stays
    // stored.
    if (!CheckInternet()) return;
    Show(watchVideoDialog, "watchVideoDialog");
    onVideoSuccessEvent = std::move(onSuccessEvent);
}

void DialogsScript::ShowWatchVideoDialog() {
    // The null also replaces a callback left by an earlier request, so this video cannot set off
    // that one's reward.
    ShowWatchVideoDialog(nullptr);
}

void DialogsScript::WatchVideoClicked() {
    Close();
    // Without ads, yes only closes the panel.
    if (adsManager) adsManager->ShowVideoNetworkAd(onVideoSuccessEvent, true);
}

void DialogsScript::NoClicked() {
    Close();
}

void DialogsScript::Pause() {
    engine::Time::SetTimeScale(0);
}

void DialogsScript::Show(engine::GameObject* dialog, const char* field) {
    // A panel left unset costs only a log line naming the field; audio plays on and the panel
    // already up stays.
    if (!dialog) {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": DialogsScript.", field, " is not set"));
        return;
    }
    engine::Audio::PauseAll(true);
    // Hiding comes before showing, so asking again for the panel that is already up still leaves
    // it visible.
    if (visibleDialog) visibleDialog->SetActive(false);
    dialog->SetActive(true);
    visibleDialog = dialog;
}

void DialogsScript::Close() {
    // Sets normal speed whatever the scale was before, and works with no panel up, as the rate
    // buttons need.
    engine::Time::SetTimeScale(1);
    engine::Audio::PauseAll(false);
    if (visibleDialog) visibleDialog->SetActive(false);
    visibleDialog = nullptr;
}

// The answer is needed before returning, so the caller may wait up to kProbeTimeout. A failed
// probe tells the player through the object named "Toast", or goes to the log if there is none.
bool DialogsScript::CheckInternet() {
    if (engine::Web::Probe(engine::Config::Get("internetProbe"), kProbeTimeout)) return true;
    engine::GameObject* toast = engine::GameObject::Find("Toast");
    ShowToast* notice = toast ? toast->GetComponent<ShowToast>() : nullptr;
    if (notice) {
        notice->showToastOnUiThread(Language::Text("notice.no_connection"));
    } else {
        engine::Log::Warning(engine::Str(
            gameObject()->Path(), ": no \"Toast\" with a ShowToast to say the internet is not connected"));
    }
    return false;
}

}  // namespace game
