#pragma once

#include "engine/ui/button.h"

namespace game {

// A thumbnail's button: a little squash when tapped instead of the pressed look, so a
// finger resting on the bar does not darken it.
class ScrollButton : public engine::Button {
    ENGINE_COMPONENT(ScrollButton)

public:
    static constexpr float kSquash = 0.85f;
    static constexpr float kSquashTime = 0.1f;
    static constexpr float kHold = 0.05f;
    static constexpr float kBackTime = 0.1f;

    void OnPointerClick(const engine::PointerEventData& data) override;
    // Squashes, and raises the click as a tap would.
    void ItemClick();

protected:
    void ShowPressed(bool) override {}
};

}  // namespace game
