/*
 * Drives the shared settings button and hint hand from lab buttons. Each Show method passes a
 * scene name to the settings button, and each hint method stops the running hint before it places
 * the hand and starts another. Both groups first check their references through Ready, which logs
 * what is missing and lets the click do nothing. The two click handlers only record what they saw.
 */
#include "game/labs/frame_lab.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/settings_button.h"

namespace game {

namespace {
constexpr float kBackNForthTime = 1;
}  // namespace

void FrameLab::Describe(engine::TypeInfo<FrameLab>& t) {
    t.Base<engine::Script>();
    t.Field("settings", &FrameLab::settings);
    t.Field("help", &FrameLab::help);
    t.Field("from", &FrameLab::from);
    t.Field("to", &FrameLab::to);
    t.Field("nextSceneName", &FrameLab::nextSceneName);
    t.Field("backSceneName", &FrameLab::backSceneName);
    t.Field("sceneStoredAtNextClick", &FrameLab::sceneStoredAtNextClick);
    t.Field("nextClicks", &FrameLab::nextClicks);
    t.Field("backClicks", &FrameLab::backClicks);
    t.Method("ShowNextAnimated", &FrameLab::ShowNextAnimated);
    t.Method("ShowNextWithVoiceOver", &FrameLab::ShowNextWithVoiceOver);
    t.Method("ShowNextPlain", &FrameLab::ShowNextPlain);
    t.Method("ShowBack", &FrameLab::ShowBack);
    t.Method("DragHint", &FrameLab::DragHint);
    t.Method("BlinkHint", &FrameLab::BlinkHint);
    t.Method("BackNForthHint", &FrameLab::BackNForthHint);
    t.Method("StopHint", &FrameLab::StopHint);
    t.Method("OnNextClick", &FrameLab::OnNextClick);
    t.Method("OnBackClick", &FrameLab::OnBackClick);
}
ENGINE_REGISTER(FrameLab)

bool FrameLab::Ready(bool ok, const char* missing) const {
    // Hands ok back unchanged, so a caller can test and report in one expression.
    if (!ok)
        engine::Log::Error(
            engine::Str("FrameLab on \"", gameObject()->Path(), "\": ", missing, " is not set"));
    return ok;
}

bool FrameLab::HasSettings() const {
    return Ready(static_cast<bool>(settings), "settings");
}

bool FrameLab::HasHints() const {
    // The three are reported together, since a drag needs both ends and the hand; the blink asks
    // for all three too, though it uses only the target.
    return Ready(help && from && to, "help, from or to");
}

void FrameLab::ShowNextAnimated() {
    if (HasSettings()) settings->ShowNextButton(nextSceneName, true);
}

void FrameLab::ShowNextWithVoiceOver() {
    if (HasSettings()) settings->ShowNextButton(nextSceneName, true, true);
}

void FrameLab::ShowNextPlain() {
    if (HasSettings()) settings->ShowNextButton(nextSceneName, false);
}

void FrameLab::ShowBack() {
    if (HasSettings()) settings->ShowBackButton(backSceneName);
}

void FrameLab::DragHint() {
    if (!HasHints()) return;
    help->StopHelp();
    help->ShowHelp(from, to, {}, {});
}

void FrameLab::BlinkHint() {
    if (!HasHints()) return;
    help->StopHelp();
    // The blink call is given no place, so the hand has to stand on the target beforehand.
    help->transform()->SetPosition(to->transform()->position());
    help->ShowBlinkHelp(0);
}

void FrameLab::BackNForthHint() {
    if (!HasHints()) return;
    help->StopHelp();
    engine::Transform* hand = help->transform();
    hand->SetPosition(from->transform()->position());
    // The hint takes its target in the space of the hand's parent, so the hand must have one. With
    // an unscaled, unturned parent at x = 2 and the prop at x = 5, the target's x is 3.
    const engine::Vec3 target = hand->parent()->InverseTransformPoint(to->transform()->position());
    help->ShowBackNForthHelp(target, 0, kBackNForthTime);
}

void FrameLab::StopHint() {
    // Needs only the hand, so it skips HasHints and stays quiet when help is not set.
    if (help) help->StopHelp();
}

void FrameLab::OnNextClick() {
    sceneStoredAtNextClick = Constants::nextScene;
    ++nextClicks;
}

void FrameLab::OnBackClick() {
    ++backClicks;
}

}  // namespace game
