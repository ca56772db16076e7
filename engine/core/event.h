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

// Listeners bound in the scene run first, then those added at run time.
template <typename... Args>
class Event;

template <>
class Event<> : public EventBase {
public:
    using Listener = std::function<void()>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    // Belongs to `owner`: unheard once it is gone, so the listener may capture `this`.
    void AddListener(Object* owner, Listener l) {
        listeners_.push_back([alive = RefBase(owner), l = std::move(l)] {
            if (alive.Raw()) l();
        });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Copied first: a listener may add or clear listeners, or destroy the event's owner.
    void Invoke() const {
        auto copy = listeners_;
        InvokePersistent({});
        for (auto& l : copy) l();
    }

private:
    std::vector<Listener> listeners_;
};

template <typename A>
class Event<A> : public EventBase {
public:
    using Listener = std::function<void(A)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void AddListener(Object* owner, Listener l) {
        listeners_.push_back([alive = RefBase(owner), l = std::move(l)](A arg) {
            if (alive.Raw()) l(arg);
        });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(A arg) const {
        auto copy = listeners_;
        InvokePersistent(Value(arg));
        for (auto& l : copy) l(arg);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
