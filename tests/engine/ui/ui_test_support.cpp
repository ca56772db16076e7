/*
 * Sets up a small UI world for tests and records what its pointer handlers receive. A test makes
 * rects and panels, then sends Down, Move and Up; each queues one event in screen pixels and steps
 * the world one frame so that it is delivered. PointerProbe writes what it gets into one shared
 * log, with drag positions turned back into UI units.
 */
#include "ui_test_support.h"

#include "engine/core/time.h"
#include "engine/ui/event_system.h"

using namespace engine;

namespace ui_test {

namespace {
// Names the object the probe sits on, not the one that was pressed, so a bubbled event is logged
// under its receiver.
std::string Name(const PointerEventData& d, const Component* c) {
    return c->gameObject()->name();
}
// Undoes UiWorld::Screen: pixel (650, 360) becomes UI point (10, 0).
std::string At(Vec2 p) {
    return Str("(", p.x - 640, ", ", p.y - 360, ")");
}
}  // namespace

void PointerProbe::Describe(TypeInfo<PointerProbe>& t) {
    t.Base<Script>();
}
ENGINE_REGISTER(PointerProbe)

void ClickProbe::Describe(TypeInfo<ClickProbe>& t) {
    t.Base<Script>();
    // Registered by name, along with the two methods, so that they can be reached through
    // reflection.
    t.Field("clicks", &ClickProbe::clicks);
    t.Method("Count", &ClickProbe::Count);
    t.Method("Add", &ClickProbe::Add);
}
ENGINE_REGISTER(ClickProbe)

std::vector<std::string>& PointerProbe::Log() {
    // One log for the whole process. It outlives a world, which is why UiWorld's constructor
    // clears it.
    static std::vector<std::string> log;
    return log;
}

void PointerProbe::OnPointerDown(const PointerEventData& d) {
    Log().push_back("down " + Name(d, this));
}
void PointerProbe::OnBeginDrag(const PointerEventData& d) {
    Log().push_back("begin " + Name(d, this) + " " + At(d.position));
}
void PointerProbe::OnDrag(const PointerEventData& d) {
    Log().push_back("drag " + Name(d, this) + " " + At(d.position));
}
void PointerProbe::OnEndDrag(const PointerEventData& d) {
    Log().push_back("end " + Name(d, this));
}
void PointerProbe::OnPointerUp(const PointerEventData& d) {
    Log().push_back("up " + Name(d, this));
}
void PointerProbe::OnPointerClick(const PointerEventData& d) {
    Log().push_back("click " + Name(d, this));
}
void PointerProbe::OnPointerExit(const PointerEventData& d) {
    Log().push_back("exit " + Name(d, this));
}

UiWorld::UiWorld() {
    World::Reset();
    Pointer::Clear();
    // Qualified because UiWorld's own Screen function hides the engine's class inside its members.
    engine::Screen::SetSize(1280, 720);
    PointerProbe::Log().clear();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
}

UiWorld::~UiWorld() {
    // The time scale is put back here because a test may have changed it and it would carry over
    // to the next.
    Time::SetTimeScale(1);
    World::Reset();
    Pointer::Clear();
    engine::Screen::SetSize(1280, 720);
}

GameObject* UiWorld::Rect(const std::string& name, Vec2 at, Vec2 size, GameObject* parent) {
    // Without a parent the new object goes under the canvas, so the constructor must have made
    // that first.
    GameObject* go = GameObject::Create(name, (parent ? parent : canvas)->transform());
    Transform* t = go->transform();
    t->MakeRect();
    t->SetSizeDelta(size);
    t->SetAnchoredPosition(at);
    return go;
}

GameObject* UiWorld::Panel(const std::string& name, Vec2 at, Vec2 size, GameObject* parent) {
    GameObject* go = Rect(name, at, size, parent);
    go->AddComponent<Image>();
    return go;
}

void UiWorld::Down(Vec2 ui, long finger) {
    Pointer::Push({PointerEvent::Kind::Down, Screen(ui), finger});
    Frame();
}
void UiWorld::Move(Vec2 ui, long finger) {
    Pointer::Push({PointerEvent::Kind::Move, Screen(ui), finger});
    Frame();
}
void UiWorld::Up(Vec2 ui, long finger) {
    Pointer::Push({PointerEvent::Kind::Up, Screen(ui), finger});
    Frame();
}
void UiWorld::Frame() {
    World::Step(1.0 / 60);
}

}  // namespace ui_test
