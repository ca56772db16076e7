#include "engine/physics/physics2d.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_handler.h"

namespace engine {

namespace {

struct Contact {
    long a = 0, b = 0;  // collider ids, a < b
    Ref<Collider2D> ca, cb;
    // The objects that heard the enter hear the exit, even once a body above has gone.
    std::vector<Ref<GameObject>> aHears, bHears;
    bool bHeard = false;  // the second side is told the enter after the first
};

struct State {
    std::vector<Ref<Collider2D>> colliders;
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<Contact> contacts;
    Vec2 gravity = Physics2D::kDefaultGravity;
};

State& S() {
    static State s;
    return s;
}

const bool kHooks = (World::AddPhaseHook(FramePhase::Physics, [] { Physics2D::Step(); }),
                     World::AddResetHook([] { S() = {}; }), true);

bool Live(const Collider2D* c) {
    return c && c->isActiveAndEnabled() && !c->IsDestroying() && !c->gameObject()->IsDestroying();
}

// A pair is watched while both colliders are live and at least one has a body they do not share.
bool Watched(const Collider2D* a, const Collider2D* b) {
    if (!Live(a) || !Live(b)) return false;
    const Rigidbody2D* ba = a->attachedRigidbody();
    const Rigidbody2D* bb = b->attachedRigidbody();
    return (ba || bb) && ba != bb;
}

std::vector<Ref<GameObject>> Hearers(const Collider2D* c) {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(c->gameObject())};
    if (const Rigidbody2D* body = c->attachedRigidbody(); body && body->gameObject() != c->gameObject())
        out.emplace_back(body->gameObject());
    return out;
}

Contact* FindContact(long a, long b) {
    for (Contact& k : S().contacts)
        if (k.a == a && k.b == b) return &k;
    return nullptr;
}

bool HasContact(long a, long b) {
    return FindContact(a, b) != nullptr;
}

// Every handler is looked up again before its call: an earlier one may have destroyed,
// disabled or deactivated anything, `other` included.
void Tell(const std::vector<Ref<GameObject>>& hearers, const Ref<Collider2D>& other, bool enter,
          const std::function<bool()>& stillOn = {}) {
    for (const Ref<GameObject>& h : hearers) {
        GameObject* go = h.get();
        // A scene being unloaded takes everything in it; nobody there is told of the others going.
        if (!go || go->IsDestroying() || (go->scene() && go->scene()->isUnloading())) continue;
        std::vector<RefBase> components;
        for (const auto& c : go->components()) components.emplace_back(c.get());
        for (const RefBase& r : components) {
            auto* c = static_cast<Component*>(r.Raw());
            if (!c || !c->isActiveAndEnabled() || c->IsDestroying() || c->gameObject()->IsDestroying())
                continue;
            auto* handler = dynamic_cast<TriggerHandler*>(c);
            if (!handler) continue;
            Collider2D* o = other.get();
            if (!o || (stillOn && !stillOn())) return;
            if (enter) {
                handler->OnTriggerEnter2D(o);
            } else {
                handler->OnTriggerExit2D(o);
            }
        }
    }
}

// No exit to a side that an enter handler cut short before it heard the enter.
void TellExit(const Contact& k) {
    Tell(k.aHears, k.cb, false);
    if (k.bHeard) Tell(k.bHears, k.ca, false);
}

// Taken out of the list before anyone hears of it, so that a handler that ends more
// overlaps never sees this one again.
void EndWhere(const std::function<bool(const Contact&)>& gone) {
    auto& list = S().contacts;
    std::vector<Contact> ended;
    for (auto it = list.begin(); it != list.end();) {
        if (gone(*it)) {
            ended.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (const Contact& k : ended) TellExit(k);
}

void Begin(const Ref<Collider2D>& ca, const Ref<Collider2D>& cb) {
    Collider2D* a = ca.get();
    Collider2D* b = cb.get();
    if (!Watched(a, b) || HasContact(a->id(), b->id())) return;
    const long ida = a->id(), idb = b->id();
    auto aHears = Hearers(a), bHears = Hearers(b);
    S().contacts.push_back(Contact{ida, idb, ca, cb, aHears, bHears});
    // A handler may end the overlap at once (disable or deactivate either side); whoever
    // has not heard the enter by then hears nothing of it.
    auto on = [&] { return HasContact(ida, idb); };
    Tell(aHears, cb, true, on);
    if (Contact* k = FindContact(ida, idb)) {
        k->bHeard = true;
        Tell(bHears, ca, true, on);
    }
}

}  // namespace

Vec2 Physics2D::gravity() {
    return S().gravity;
}
void Physics2D::SetGravity(Vec2 g) {
    S().gravity = g;
}

void Physics2D::Register(Collider2D* c) {
    auto& list = S().colliders;
    if (std::none_of(list.begin(), list.end(), [c](const Ref<Collider2D>& r) { return r.get() == c; }))
        list.emplace_back(c);
}

void Physics2D::Unregister(Collider2D* c) {
    auto& list = S().colliders;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [c](const Ref<Collider2D>& r) { return !r || r.get() == c; }),
               list.end());
}

void Physics2D::Register(Rigidbody2D* b) {
    auto& list = S().bodies;
    if (std::none_of(list.begin(), list.end(), [b](const Ref<Rigidbody2D>& r) { return r.get() == b; }))
        list.emplace_back(b);
}

void Physics2D::Unregister(Rigidbody2D* b) {
    auto& list = S().bodies;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [b](const Ref<Rigidbody2D>& r) { return !r || r.get() == b; }),
               list.end());
}

void Physics2D::Revalidate() {
    EndWhere([](const Contact& k) { return !Watched(k.ca.get(), k.cb.get()); });
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) {
    std::vector<Collider2D*> out;
    for (const Ref<Collider2D>& r : S().colliders)
        if (Collider2D* c = r.get(); Live(c) && c->OverlapPoint(world)) out.push_back(c);
    return out;
}

int Physics2D::contactCount() {
    return static_cast<int>(S().contacts.size());
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
    if (!a || !b) return false;
    const long lo = std::min(a->id(), b->id()), hi = std::max(a->id(), b->id());
    return HasContact(lo, hi);
}

void Physics2D::Step() {
    State& s = S();
    const float dt = std::min(Time::deltaTime(), Rigidbody2D::kMaxStep);
    const std::vector<Ref<Rigidbody2D>> bodies = s.bodies;
    for (const Ref<Rigidbody2D>& r : bodies)
        if (Rigidbody2D* b = r.get(); b && b->isActiveAndEnabled() && !b->IsDestroying())
            b->Integrate(dt, s.gravity);

    struct Entry {
        Ref<Collider2D> ref;
        Collider2D* c;
        const Rigidbody2D* body;
        Shape2D shape;
    };
    std::vector<Entry> live;
    for (const Ref<Collider2D>& r : s.colliders)
        if (Collider2D* c = r.get(); Live(c)) live.push_back({r, c, c->attachedRigidbody(), c->WorldShape()});

    std::set<std::pair<long, long>> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Entry& x = live[i];
            const Entry& y = live[j];
            if ((!x.body && !y.body) || x.body == y.body) continue;
            if (!x.shape.Overlaps(y.shape)) continue;
            const bool xFirst = x.c->id() < y.c->id();
            const Entry& a = xFirst ? x : y;
            const Entry& b = xFirst ? y : x;
            now.insert({a.c->id(), b.c->id()});
            if (!HasContact(a.c->id(), b.c->id())) begun.emplace_back(a.ref, b.ref);
        }
    }

    EndWhere([&](const Contact& k) { return !now.count({k.a, k.b}) || !Watched(k.ca.get(), k.cb.get()); });
    for (const auto& [a, b] : begun) Begin(a, b);
}

}  // namespace engine
