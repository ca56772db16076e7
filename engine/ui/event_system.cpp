#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_hit.h"

namespace engine {

namespace {

struct Gesture {
    bool down = false;
    long finger = 0;
    Vec2 lastPosition;
    PointerEventData data;
    Ref<GameObject> downTarget, upTarget, clickTarget, dragTarget, exitTarget;
    bool inside = false;  // the pointer is over exitTarget
};

Gesture& G() {
    static Gesture g;
    return g;
}

void Collect(GameObject* go, Vec2 screen, std::vector<GameObject*>& hits) {
    if (!go->activeSelf() || go->IsDestroying()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return;
    // Outside a mask nothing below it can be hit.
    for (Mask* m : go->GetComponents<Mask>())
        if (m->isActiveAndEnabled() && !RectHit::InBounds(go->transform(), screen)) return;
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(screen)) {
            hits.push_back(go);
            break;
        }
    }
    // By index: a child list does not change during a raycast, but stay safe if it grows.
    const auto& kids = go->children();
    for (size_t i = 0; i < kids.size(); ++i) Collect(kids[i].get(), screen, hits);
}

template <typename H>
bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

template <typename H>
GameObject* NearestHandler(GameObject* from) {
    for (GameObject* go = from; go; go = go->Parent())
        if (HasHandler<H>(go)) return go;
    return nullptr;
}

GameObject* NearestDragHandler(GameObject* from) {
    for (GameObject* go = from; go; go = go->Parent())
        if (HasHandler<BeginDragHandler>(go) || HasHandler<DragHandler>(go) || HasHandler<EndDragHandler>(go))
            return go;
    return nullptr;
}

// A target that went inactive gets nothing more, even if it comes back during the gesture.
GameObject* Live(Ref<GameObject>& target) {
    GameObject* go = target;
    if (go && (go->IsDestroying() || !go->activeInHierarchy())) {
        target = nullptr;
        go = nullptr;
    }
    return go;
}

// Every enabled handler of the kind on the object; each may destroy or deactivate things.
template <typename H, typename Fn>
void Send(Ref<GameObject>& target, Fn&& fn) {
    GameObject* go = Live(target);
    if (!go) return;
    std::vector<RefBase> handlers;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (const RefBase& r : handlers) {
        auto* c = dynamic_cast<Component*>(r.Raw());
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (!Live(target)) return;
        fn(dynamic_cast<H*>(c));
    }
}

bool Over(GameObject* current, GameObject* target) {
    return current && target && current->transform()->IsChildOf(target->transform());
}

void Press(const PointerEvent& e) {
    Gesture& g = G();
    g = Gesture{};
    g.down = true;
    g.finger = e.finger;
    g.lastPosition = e.position;
    GameObject* hit = EventSystem::RaycastTop(e.position);
    g.data.position = g.data.pressPosition = e.position;
    g.data.finger = e.finger;
    g.data.pointerCurrent = hit;
    if (hit) {
        g.downTarget = NearestHandler<PointerDownHandler>(hit);
        g.upTarget = NearestHandler<PointerUpHandler>(hit);
        g.clickTarget = NearestHandler<PointerClickHandler>(hit);
        g.exitTarget = NearestHandler<PointerExitHandler>(hit);
        g.dragTarget = NearestDragHandler(hit);
    }
    g.inside = true;
    g.data.pointerPress = g.downTarget ? g.downTarget : g.clickTarget;
    g.data.pointerDrag = g.dragTarget;
    Send<PointerDownHandler>(g.downTarget, [&](PointerDownHandler* h) { h->OnPointerDown(g.data); });
}

void Move(Vec2 position) {
    Gesture& g = G();
    g.data.delta = position - g.data.position;
    g.data.position = position;
    g.lastPosition = position;
    GameObject* current = EventSystem::RaycastTop(position);
    g.data.pointerCurrent = current;

    if (!g.data.dragging && Live(g.dragTarget) &&
        (position - g.data.pressPosition).Length() >= EventSystem::kDragThreshold) {
        g.data.dragging = true;
        Send<BeginDragHandler>(g.dragTarget, [&](BeginDragHandler* h) { h->OnBeginDrag(g.data); });
    }
    if (g.data.dragging) Send<DragHandler>(g.dragTarget, [&](DragHandler* h) { h->OnDrag(g.data); });

    if (GameObject* exit = Live(g.exitTarget)) {
        const bool over = Over(g.data.pointerCurrent, exit);
        if (g.inside && !over) {
            g.inside = false;
            Send<PointerExitHandler>(g.exitTarget, [&](PointerExitHandler* h) { h->OnPointerExit(g.data); });
        } else if (over) {
            g.inside = true;
        }
    }
}

void Lift(const PointerEvent& e) {
    Gesture& g = G();
    if (!(e.position == g.data.position)) Move(e.position);
    g.data.delta = {};
    g.lastPosition = e.position;
    GameObject* current = EventSystem::RaycastTop(e.position);
    g.data.pointerCurrent = current;
    // Over before anyone hears of it; the handlers get the gesture as it stood.
    g.down = false;
    Gesture ending = g;
    Send<PointerUpHandler>(ending.upTarget, [&](PointerUpHandler* h) { h->OnPointerUp(ending.data); });
    if (GameObject* click = Live(ending.clickTarget);
        click && current && NearestHandler<PointerClickHandler>(current) == click) {
        Send<PointerClickHandler>(ending.clickTarget,
                                  [&](PointerClickHandler* h) { h->OnPointerClick(ending.data); });
    }
    if (ending.data.dragging)
        Send<EndDragHandler>(ending.dragTarget, [&](EndDragHandler* h) { h->OnEndDrag(ending.data); });
    ending.data.dragging = false;
    G().data = ending.data;
}

[[maybe_unused]] const bool hooked = [] {
    World::AddPhaseHook(FramePhase::Input, [] { EventSystem::Process(Pointer::Take()); });
    World::AddResetHook([] { EventSystem::Reset(); });
    World::AddPauseHook([](bool paused) {
        if (!paused) return;
        // What the pointer did before the pause still counts; then its press is over.
        EventSystem::Process(Pointer::Take());
        EventSystem::EndPress();
    });
    return true;
}();

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<GameObject*> hits;
    World::ForEachRoot([&](GameObject* root) {
        Collect(root, screen, hits);
        return true;
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    // Seen inactive at a frame's start is gone for the rest of the gesture, even if it comes back.
    if (Gesture& g = G(); g.down) {
        for (Ref<GameObject>* t : {&g.downTarget, &g.upTarget, &g.clickTarget, &g.dragTarget, &g.exitTarget})
            Live(*t);
    }
    for (const PointerEvent& e : events) {
        Gesture& g = G();
        if (!g.down) {
            if (e.kind == PointerEvent::Kind::Down) {
                Press(e);
            } else if (e.finger == g.finger) {
                g.lastPosition = e.position;  // a mouse moving without a button held
            }
            continue;
        }
        if (e.finger != g.finger) continue;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                break;  // already down: a repeated press of the same pointer changes nothing
            case PointerEvent::Kind::Move:
                Move(e.position);
                break;
            case PointerEvent::Kind::Up:
                Lift(e);
                break;
        }
    }
}

void EventSystem::EndPress() {
    Gesture& g = G();
    if (!g.down) return;
    // Ends where the pointer was last seen and is no click: the finger did not let go on purpose.
    g.data.delta = {};
    g.down = false;
    Gesture ending = g;
    Send<PointerUpHandler>(ending.upTarget, [&](PointerUpHandler* h) { h->OnPointerUp(ending.data); });
    if (ending.data.dragging)
        Send<EndDragHandler>(ending.dragTarget, [&](EndDragHandler* h) { h->OnEndDrag(ending.data); });
    ending.data.dragging = false;
    // The finger is still followed, so its later moves and its lift belong to no gesture.
    G().data = ending.data;
}

void EventSystem::Reset() {
    G() = Gesture{};
}

bool EventSystem::pointerDown() {
    return G().down;
}

Vec2 EventSystem::pointerPosition() {
    return G().lastPosition;
}

const PointerEventData& EventSystem::current() {
    return G().data;
}

}  // namespace engine
