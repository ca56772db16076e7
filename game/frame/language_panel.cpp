/*
 * Shows the language buttons and passes the tapped one on to Language. Show activates the panel
 * and has Refresh mark the language in use and label the buttons; Choose and CloseClicked both
 * play the button sound and hide the panel. Position is the link between them: child i of
 * `choices` stands for entry i of Language::Codes(), and Choose expects that same index.
 */
#include "game/frame/language_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frame/language.h"
#include "game/frame/sfx.h"

namespace game {

using engine::Log;
using engine::Str;

void LanguagePanel::Describe(engine::TypeInfo<LanguagePanel>& t) {
    using Self = LanguagePanel;
    t.Base<engine::Script>();
    t.Field("choices", &Self::choices);
    t.Field("inUseSprite", &Self::inUseSprite);
    t.Field("otherSprite", &Self::otherSprite);
    t.Method("Show", &Self::Show);
    t.Method("Choose", &Self::Choose);
    t.Method("CloseClicked", &Self::CloseClicked);
}
ENGINE_REGISTER(LanguagePanel)

bool LanguagePanel::showing() const {
    return gameObject()->activeInHierarchy();
}

void LanguagePanel::Show() {
    gameObject()->SetActive(true);
    Refresh();
}

void LanguagePanel::Refresh() {
    const auto& codes = Language::Codes();
    // Buttons and codes are paired by position, so with a wrong count nothing is touched rather
    // than some buttons mislabelled. The panel itself stays open, as Show has already activated
    // it.
    if (!choices || choices->childCount() != int(codes.size())) {
        Log::Error(Str("LanguagePanel on \"", gameObject()->Path(), "\": needs ", codes.size(),
                       " buttons under its choices, has ", choices ? choices->childCount() : 0));
        return;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        engine::GameObject* button = choices->GetChild(int(i))->gameObject();
        if (auto* image = button->GetComponent<engine::Image>())
            image->sprite = codes[i] == Language::Code() ? inUseSprite : otherSprite;
        engine::Transform* label = button->transform()->Find(kLabel);
        engine::Text* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (!text) {
            Log::Error(Str("LanguagePanel on \"", gameObject()->Path(), "\": button \"", button->Path(),
                           "\" has no \"", kLabel, "\" with a Text"));
            // Only this button goes without its label; the others are still filled in. A missing
            // Image, by contrast, is passed over without a log.
            continue;
        }
        text->text = Language::NativeName(codes[i]);
    }
}

void LanguagePanel::Choose(int index) {
    const auto& codes = Language::Codes();
    // With six languages 0 to 5 pass; -1 or 6 is logged, and the panel stays open with the
    // language unchanged.
    if (index < 0 || index >= int(codes.size())) {
        Log::Error(Str("LanguagePanel on \"", gameObject()->Path(), "\": Choose(", index, "): there are ",
                       codes.size(), " languages"));
        return;
    }
    PlayButtonSound();
    // Listeners of Changed run inside this call, while the panel is still active. The marks on the
    // buttons are not redrawn here; the next Show does that.
    Language::Set(codes[size_t(index)]);
    gameObject()->SetActive(false);
}

void LanguagePanel::CloseClicked() {
    PlayButtonSound();
    gameObject()->SetActive(false);
}

void LanguagePanel::PlayButtonSound() {
    engine::GameObject* sfxObject = engine::GameObject::Find("Sfx");
    // Without an "Sfx" object or its component the tap is silent, and the choice still goes
    // through.
    if (Sfx* sfx = sfxObject ? sfxObject->GetComponent<Sfx>() : nullptr) sfx->PlayButtonSound();
}

}  // namespace game
