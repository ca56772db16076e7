#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Puts the words for `key` in the language in use into the object's Text, and again
// whenever the language changes.
class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)

public:
    std::string key;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Stage() override;
    // Shows the text for `key` now.
    void Refresh();
};

}  // namespace game
