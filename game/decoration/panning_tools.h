#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Transform;
}

namespace game {

class Sfx;

// The tool panel beside the dish: turns, grows, shrinks or throws away the topping the child
// touched last. It shows and hides itself; a topping shows it on a drag or a tap.
class PanningTools : public engine::Script {
    ENGINE_COMPONENT(PanningTools)

public:
    static constexpr float kRotateStep = 5;
    static constexpr float kScaleStep = 0.05f;
    static constexpr float kMaxScale = 1.2f;
    static constexpr float kMinScale = 0.8f;

    engine::Ref<engine::Transform> selectedItem;

    void Start() override;

    void DeleteClicked();
    void RotateLeftClicked();
    void RotateRightClicked();
    void ZoomInClicked();
    void ZoomOutClicked();

    void Show();
    void Hide();
    void Toggle();
    bool isShown() const;
    // A topping that is about to go: the tools must not act on it afterwards.
    void Forget(engine::Transform* topping);

private:
    void PlayButtonSound();
    void Rotate(float degrees);
    void Zoom(float step);

    engine::Ref<Sfx> sfx;
};

}  // namespace game
