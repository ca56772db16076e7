#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

// A tap target: raises onClick when a press is released over it. Listeners bound in the
// scene run first, then those added at run time (onClick.AddListener).
class Button : public Script,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerExitHandler {
    ENGINE_COMPONENT(Button)

public:
    // How much the pressed look darkens the target graphic.
    static constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1};

    Event<> onClick;
    bool interactable = true;
    // The graphic that shows the pressed look; the graphic on this object when not set.
    Ref<Graphic> targetGraphic;

    void Awake() override;
    void OnDisable() override;

    // Raises the click as a tap would: not while the button is disabled, inactive or not interactable.
    void Click();
    void SetInteractable(bool on);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    // The look while a finger holds the button; a kind of button may show it its own way.
    virtual void ShowPressed(bool pressed);

private:
    void Release();
    bool pressed_ = false;
};

}  // namespace engine
