/*
 * Holds game time at zero until the player accepts, and stores the acceptance so that later starts
 * skip the notice.
 */
#include "game/menus/privacy_policy_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/reflect/type_info.h"
#include "game/frame/stored_keys.h"

namespace game {

void PrivacyPolicyDialog::Describe(engine::TypeInfo<PrivacyPolicyDialog>& t) {
    t.Base<engine::Script>();
    t.Method("AcceptClicked", &PrivacyPolicyDialog::AcceptClicked);
    t.Method("PrivacyPolicyClicked", &PrivacyPolicyDialog::PrivacyPolicyClicked);
}
ENGINE_REGISTER(PrivacyPolicyDialog)

void PrivacyPolicyDialog::Awake() {
    if (StoredKeys::ppAccepted.Read() == 1) gameObject()->SetActive(false);
}

void PrivacyPolicyDialog::OnEnable() {
    // The key is tested here too: stopping time for a player who has already accepted would leave
    // no Accept click to start it again.
    if (StoredKeys::ppAccepted.Read() != 1) engine::Time::SetTimeScale(0);
}

void PrivacyPolicyDialog::AcceptClicked() {
    // Undoes the stop made in OnEnable; without it the game behind would stay frozen after the
    // dialog closes.
    engine::Time::SetTimeScale(1);
    gameObject()->SetActive(false);
    StoredKeys::ppAccepted.Write(1);
}

void PrivacyPolicyDialog::PrivacyPolicyClicked() {
    const std::string page = engine::Config::Get("privacyPolicy");
    if (!page.empty()) engine::Application::OpenURL(page);
}

}  // namespace game
