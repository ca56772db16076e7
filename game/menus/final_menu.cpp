/*
 * Passes each button of the menu to the method of the settings button that does the work. Every
 * handler gets that button through Target, which logs the handler's name and returns null when the
 * reference is not set, so the click then has no effect.
 */
#include "game/menus/final_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "game/frame/settings_button.h"

namespace game {

void FinalMenu::Describe(engine::TypeInfo<FinalMenu>& t) {
    t.Base<engine::Script>();
    t.Field("menu", &FinalMenu::menu);
    t.Field("settingsButton", &FinalMenu::settingsButton);
    t.Method("HomeClicked", &FinalMenu::HomeClicked);
    t.Method("FBLikeClicked", &FinalMenu::FBLikeClicked);
    t.Method("CameraClicked", &FinalMenu::CameraClicked);
    t.Method("RateClicked", &FinalMenu::RateClicked);
}
ENGINE_REGISTER(FinalMenu)

SettingsButton* FinalMenu::Target(const char* operation) {
    if (!settingsButton)
        engine::Log::Error(engine::Str(gameObject()->Path(), ": FinalMenu.settingsButton is not set; ",
                                       operation, " does nothing"));
    return settingsButton.get();
}

void FinalMenu::HomeClicked() {
    if (SettingsButton* s = Target("HomeClicked")) s->HomeClicked();
}

void FinalMenu::FBLikeClicked() {
    if (SettingsButton* s = Target("FBLikeClicked")) s->FBLikeClicked();
}

void FinalMenu::CameraClicked() {
    SettingsButton* s = Target("CameraClicked");
    // Leaves before the menu is touched, so a missing settings button never hides it.
    if (!s) return;
    // Hidden only around the call: the menu is back before the snapshot is taken.
    if (menu) menu->SetActive(false);
    // Runs between the two SetActive calls, so whatever it does at once happens with the menu
    // hidden.
    s->CamerClicked();
    if (menu) menu->SetActive(true);
}

void FinalMenu::RateClicked() {
    if (SettingsButton* s = Target("RateClicked")) s->RateClicked();
}

}  // namespace game
