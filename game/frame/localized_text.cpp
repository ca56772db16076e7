#include "game/frame/localized_text.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"
#include "game/frame/language.h"

namespace game {

namespace {

// One listener for them all: a listener each would pile up on the event scene after scene.
std::vector<engine::Ref<LocalizedText>>& AwakeTexts() {
    static std::vector<engine::Ref<LocalizedText>> awake;
    static bool listening = false;
    if (!listening) {
        listening = true;
        Language::Changed().AddListener([] {
            // Held by reference: a world torn down without its goodbyes leaves no dangling text.
            std::erase_if(awake, [](const engine::Ref<LocalizedText>& t) { return !t; });
            for (engine::Ref<LocalizedText> t : std::vector<engine::Ref<LocalizedText>>(awake))
                if (t) t->Refresh();
        });
    }
    return awake;
}

}  // namespace

void LocalizedText::Describe(engine::TypeInfo<LocalizedText>& t) {
    t.Base<engine::Component>();
    t.Field("key", &LocalizedText::key);
    t.Method("Refresh", &LocalizedText::Refresh);
}
ENGINE_REGISTER(LocalizedText)

void LocalizedText::Awake() {
    AwakeTexts().push_back(this);
    // One added in code wakes before its key is given; Start fills it then.
    if (!key.empty()) Refresh();
}

void LocalizedText::Start() {
    Refresh();
}

void LocalizedText::OnDestroy() {
    auto& awake = AwakeTexts();
    std::erase_if(awake, [this](const engine::Ref<LocalizedText>& t) { return !t || t.get() == this; });
}

void LocalizedText::Stage() {
    Refresh();
}

void LocalizedText::Refresh() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": LocalizedText \"", key, "\" has no Text to fill"));
        return;
    }
    text->text = Language::Text(key);
}

}  // namespace game
