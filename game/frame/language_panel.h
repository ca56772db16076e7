#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Transform;
}

namespace game {

// The grown-ups' choice of language, over the scene: one button per language, in the order
// of Language::Codes(), each labelled with the language's own name; the one in use shows
// `inUseSprite`. A tap uses that language and closes the panel; the cross closes it as it was.
class LanguagePanel : public engine::Script {
    ENGINE_COMPONENT(LanguagePanel)

public:
    static constexpr const char* kLabel = "Label";

    // Parent of the buttons; each has a child "Label" with a Text.
    engine::Ref<engine::Transform> choices;
    engine::Sprite inUseSprite;
    engine::Sprite otherSprite;

    void Show();
    void Choose(int index);
    void CloseClicked();

    bool showing() const;

private:
    void Refresh();
    void PlayButtonSound();
};

}  // namespace game
