#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/pointer.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"

namespace ui_test {

// Takes every pointer event and writes "down Name", "drag Name (x, y)" and so on into one log.
class PointerProbe : public engine::Script,
                     public engine::PointerDownHandler,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerClickHandler,
                     public engine::PointerExitHandler {
    ENGINE_COMPONENT(PointerProbe)

public:
    void OnPointerDown(const engine::PointerEventData& d) override;
    void OnBeginDrag(const engine::PointerEventData& d) override;
    void OnDrag(const engine::PointerEventData& d) override;
    void OnEndDrag(const engine::PointerEventData& d) override;
    void OnPointerUp(const engine::PointerEventData& d) override;
    void OnPointerClick(const engine::PointerEventData& d) override;
    void OnPointerExit(const engine::PointerEventData& d) override;

    static std::vector<std::string>& Log();
};

// Only clicks: presses bubble past it to a press handler above, clicks stop here.
class ClickProbe : public engine::Script, public engine::PointerClickHandler {
    ENGINE_COMPONENT(ClickProbe)

public:
    int clicks = 0;
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
    void Count() { ++clicks; }
    void Add(int n) { clicks += n; }
};

// A fresh world with a 1280 x 720 screen and a canvas filling it: one UI unit is one pixel
// and UI (0, 0) is the screen's centre.
class UiWorld {
public:
    UiWorld();
    ~UiWorld();

    engine::GameObject* canvas = nullptr;

    // A rect under `parent` (the canvas when null), centred at `at` in the parent's units.
    engine::GameObject* Rect(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                             engine::GameObject* parent = nullptr);
    // The same with an image that takes the pointer.
    engine::GameObject* Panel(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                              engine::GameObject* parent = nullptr);

    static engine::Vec2 Screen(engine::Vec2 ui) { return {ui.x + 640, ui.y + 360}; }

    // One frame with these pointer events (UI units from the centre, finger 0 unless given).
    void Down(engine::Vec2 ui, long finger = 0);
    void Move(engine::Vec2 ui, long finger = 0);
    void Up(engine::Vec2 ui, long finger = 0);
    void Frame();
};

}  // namespace ui_test
