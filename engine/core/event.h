#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type.h"
#include "engine/core/value.h"

namespace engine {

// A listener bound in a scene file: an operation called by name on a target object.
struct PersistentCall {
    RefBase target;  // a component, or a game object for its own operations
    const TypeDescriptor* type = nullptr;
    const MethodInfo* method = nullptr;
    bool hasArg = false;
    Value arg;
};

class EventBase {
public:
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

protected:
    void InvokePersistent(const Value& eventArg) const;

private:
    std::vector<PersistentCall> persistent_;
};

namespace detail {

// The run-time listeners of an event. One added with an owner belongs to it: it is unheard
// once the owner is destroyed (or on its way out this frame), as a tween's OwnedBy callbacks
// are, so it may capture the owner's `this`.
template <typename... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    void Add(Fn fn) { list_.push_back({RefBase(), false, std::move(fn)}); }
    void Add(Object* owner, Fn fn) { list_.push_back({RefBase(owner), true, std::move(fn)}); }
    // Every listener of `owner`, as when it hands the event over to another.
    void Remove(const Object* owner) {
        std::erase_if(list_, [owner](const Entry& e) { return e.bound && e.owner.Raw() == owner; });
    }
    void Clear() { list_.clear(); }
    size_t count() const { return list_.size(); }
    // Whether a call now would reach anyone.
    bool Heard() const {
        for (const Entry& e : list_)
            if (Alive(e)) return true;
        return false;
    }
    // Copied first: a listener may add or clear listeners, or destroy its own owner.
    void Call(Args... args) const {
        auto copy = list_;
        for (const Entry& e : copy)
            if (Alive(e)) e.fn(args...);
    }

private:
    struct Entry {
        RefBase owner;
        bool bound;
        Fn fn;
    };
    static bool Alive(const Entry& e) {
        if (!e.bound) return true;
        const Object* o = e.owner.Raw();
        return o && !o->IsDestroying();
    }
    std::vector<Entry> list_;
};

}  // namespace detail

// What every event offers its run-time listeners.
template <typename... Args>
class EventListeners {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners_.Add(std::move(l)); }
    // Belongs to `owner`: unheard once it is gone, so the listener may capture `this`.
    void AddListener(Object* owner, Listener l) { listeners_.Add(owner, std::move(l)); }
    void RemoveListeners(const Object* owner) { listeners_.Remove(owner); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.count(); }
    bool Heard() const { return listeners_.Heard(); }

protected:
    detail::Listeners<Args...> listeners_;
};

// Listeners bound in the scene run first, then those added at run time; those a scene-bound
// call adds wait for the next time.
template <typename... Args>
class Event;

template <>
class Event<> : public EventBase, public EventListeners<> {
public:
    void Invoke() const {
        const auto now = listeners_;
        InvokePersistent({});
        now.Call();
    }
};

template <typename A>
class Event<A> : public EventBase, public EventListeners<A> {
public:
    void Invoke(A arg) const {
        const auto now = this->listeners_;
        InvokePersistent(Value(arg));
        now.Call(arg);
    }
};

// Two arguments: for code only, no scene file binds one.
template <typename A, typename B>
class Event<A, B> : public EventListeners<A, B> {
public:
    void Invoke(A a, B b) const { this->listeners_.Call(a, b); }
};

}  // namespace engine
