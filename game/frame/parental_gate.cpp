/*
 * Holds back a link or an action until a multiplication, asked in words, is answered. Hold and
 * Before both go through Make, which reuses the gate on the screen or builds one from the
 * template, and then store what waits in pendingUrl or pendingAction. Awake asks the question, the
 * second accepted digit settles it in DigitClicked, and Close drops both pending values. Open()
 * keeps the current gate; Close clears it before the object is destroyed, so the next ask starts
 * afresh.
 */
#include "game/frame/parental_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/frame/language.h"

namespace game {

using engine::Log;
using engine::Str;

namespace {

// The smallest product Ask can make is 3 * 4 = 12 and the largest 9 * 9 = 81, so two digits fit
// each answer; wider factors would need this changed too.
constexpr int kAnswerDigits = 2;

engine::Ref<ParentalGate>& Open() {
    static engine::Ref<ParentalGate> open;
    return open;
}

}  // namespace

void ParentalGate::Describe(engine::TypeInfo<ParentalGate>& t) {
    using Self = ParentalGate;
    t.Base<engine::Script>();
    t.Field("question", &Self::question);
    t.Field("entry", &Self::entry);
    t.Field("pendingUrl", &Self::pendingUrl);
    t.Field("answer", &Self::answer);
    t.Field("typed", &Self::typed);
    t.Method("DigitClicked", &Self::DigitClicked);
    t.Method("BackClicked", &Self::BackClicked);
    t.Method("Ask", &Self::Ask);
}
ENGINE_REGISTER(ParentalGate)

void ParentalGate::Install() {
    engine::Application::SetUrlGate(&ParentalGate::Hold);
}

bool ParentalGate::Enabled() {
    return engine::Config::GetFlag("parentalGate", true);
}

ParentalGate* ParentalGate::current() {
    ParentalGate* gate = Open();
    return gate && !gate->IsDestroying() ? gate : nullptr;
}

// True is returned even when Make gives null, so a missing template does not let the link through;
// false comes only with the gate switched off.
bool ParentalGate::Hold(const std::string& url) {
    if (!Enabled()) return false;
    if (ParentalGate* gate = Make("opening " + url)) gate->pendingUrl = url;
    return true;
}

void ParentalGate::Before(const std::string& what, std::function<void()> action) {
    if (!Enabled()) {
        if (action) action();
        return;
    }
    if (ParentalGate* gate = Make(what)) gate->pendingAction = std::move(action);
}

ParentalGate* ParentalGate::Make(const std::string& what) {
    // The sum and the digits typed so far stay as they are here, since Ask is not run again for a
    // gate already open.
    if (ParentalGate* gate = current()) {
        // The latest ask replaces the one waiting: one answer never opens two things.
        gate->pendingUrl.clear();
        gate->pendingAction = nullptr;
        return gate;
    }
    engine::GameObject* go = engine::Instantiate(engine::Resources::Prefab(kTemplate));
    auto* gate = go ? go->GetComponent<ParentalGate>() : nullptr;
    if (!gate) {
        // Without its question it stays shut: nothing is let through unasked.
        Log::Error(Str("parental gate: the template \"", kTemplate, "\" could not be made with a ParentalGate; ",
                       what, " stays closed"));
        if (go) engine::Destroy(go);
        return nullptr;
    }
    // Over whatever outlives a scene load too (the finished dishes); it goes with the scene.
    engine::DontDestroyOnLoad(go);
    go->transform()->SetAsLastSibling();
    Open() = gate;
    Log::Info(Str("parental gate: asking before ", what));
    return gate;
}

void ParentalGate::Awake() {
    engine::Ref<ParentalGate> self = this;
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener([self](const std::string&, int) {
        if (self) self->Close();
    });
    Language::Changed().AddListener(this, [this] { ShowQuestion(); });
    Ask();
}

void ParentalGate::OnDestroy() {
    if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
    // Close may have cleared this already, and a newer gate may hold the place by now; that one
    // must not be wiped out.
    if (Open().get() == this) Open() = nullptr;
}

void ParentalGate::Ask() {
    a_ = engine::Random::Range(3, 10);  // 3 to 9
    b_ = engine::Random::Range(4, 10);  // 4 to 9: the answer always has two digits
    answer = a_ * b_;
    typed.clear();
    ShowQuestion();
    ShowEntry();
}

// Builds the text from a_ and b_ alone, so a language change translates the same sum: 6 and 7 look
// up "gate.number.6" and "gate.number.7".
void ParentalGate::ShowQuestion() {
    if (!question) {
        Log::Error(Str(gameObject()->Path(), ": ParentalGate.question is not set"));
        return;
    }
    // Number words, not digits: a child who reads digits cannot simply type what it sees.
    auto word = [](int n) { return Language::Text(Str("gate.number.", n)); };
    question->text = Language::Fill(Language::Text("gate.question"), {{"a", word(a_)}, {"b", word(b_)}});
}

void ParentalGate::ShowEntry() {
    if (!entry) return;
    std::string shown;
    for (int i = 0; i < kAnswerDigits; ++i) {
        if (i) shown += ' ';
        shown += i < int(typed.size()) ? typed[size_t(i)] : '_';
    }
    entry->text = shown;
}

void ParentalGate::DigitClicked(int digit) {
    if (digit < 0 || digit > 9) {
        Log::Error(Str(gameObject()->Path(), ": ParentalGate.DigitClicked(", digit, "): not a digit"));
        return;
    }
    typed += char('0' + digit);
    ShowEntry();
    if (int(typed.size()) < kAnswerDigits) return;
    // For 6 and 7, tapping 4 then 2 makes typed "42", which matches answer 42; 4 then 3 closes the
    // gate with no second try.
    const bool right = std::stoi(typed) == answer;
    // Both are taken out before Close, which empties them. The action runs after Close so that,
    // should it ask for a gate itself, Make finds none open and builds a fresh one.
    const std::string url = pendingUrl;
    const std::function<void()> action = std::move(pendingAction);
    Close();
    if (!right) {
        Log::Info(Str("parental gate: a wrong answer; ", url.empty() ? "it" : url, " stays closed"));
    } else if (action) {
        action();
    } else {
        engine::Application::OpenApprovedURL(url);
    }
}

void ParentalGate::BackClicked() {
    Log::Info(Str("parental gate: back; ", pendingUrl, " stays closed"));
    Close();
}

void ParentalGate::Close() {
    if (Open().get() == this) Open() = nullptr;
    pendingUrl.clear();
    pendingAction = nullptr;
    // Out of the way at once: the next tap must reach the game, not a gate on its way out.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}

}  // namespace game
