#include "engine/core/event.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// A call put together in code may leave the type out; the target's own type serves.
const TypeDescriptor* TypeOf(const PersistentCall& call, Object* target) {
    if (call.type) return call.type;
    if (auto* c = dynamic_cast<Component*>(target)) return &c->Type();
    if (dynamic_cast<GameObject*>(target)) return &GameObject::StaticType();
    return nullptr;
}
}  // namespace

void EventBase::InvokePersistent(const Value& eventArg) const {
    auto calls = persistent_;  // a listener may change the event it is called from
    for (const auto& call : calls) {
        Object* target = call.target.Raw();
        if (!target || !call.method) continue;
        if (const TypeDescriptor* type = TypeOf(call, target))
            CallMethod(target, *type, *call.method, call.hasArg ? call.arg : eventArg);
    }
}

}  // namespace engine
