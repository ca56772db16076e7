#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

namespace game {

// The grown-ups' gate: before any link takes the child out of the game (rate, more games,
// the privacy policy, the social page) a short sum written in words asks for a two-digit
// answer on a keypad, which a child of four can neither read nor hit by chance (1 in 90).
// Over everything, with a way back; the right answer opens the link, a wrong one or the
// way back opens nothing. On unless "parentalGate" in config.json is false.
class ParentalGate : public engine::Script {
    ENGINE_COMPONENT(ParentalGate)

public:
    static constexpr const char* kTemplate = "Prefabs/Parental Gate";

    engine::Ref<engine::Text> question;  // "What is six times seven?"
    engine::Ref<engine::Text> entry;     // the digits typed so far
    std::string pendingUrl;              // what opens on the right answer
    int answer = 0;
    std::string typed;

    void Awake() override;
    void OnDestroy() override;

    void DigitClicked(int digit);
    void BackClicked();
    // A new question (each gate asks its own).
    void Ask();

    // Links go through the gate from now on (until the World is reset).
    static void Install();
    // Asks before `action` (named by `what` in the log) as before a link: it runs on the right
    // answer only, at once when the gate is off.
    static void Before(const std::string& what, std::function<void()> action);
    static bool Enabled();
    // The gate on the screen now, or null.
    static ParentalGate* current();
    static bool IsOpen() { return current() != nullptr; }

private:
    static bool Hold(const std::string& url);
    static ParentalGate* Make(const std::string& what);
    std::function<void()> pendingAction;
    void Close();
    void ShowEntry();
    int sceneListener_ = 0;
    int a_ = 0, b_ = 0;  // the factors asked, so a change of language asks the same
    void ShowQuestion();
};

}  // namespace game
