#pragma once

#include "engine/core/script.h"

namespace game {

// The privacy notice of the first start. Time stands still while it is up, so nothing
// behind it moves on before the player has accepted; once accepted it never shows again.
class PrivacyPolicyDialog : public engine::Script {
    ENGINE_COMPONENT(PrivacyPolicyDialog)

public:
    void Awake() override;
    void OnEnable() override;

    void AcceptClicked();
    void PrivacyPolicyClicked();
};

}  // namespace game
