#include "engine/core/event.h"

namespace engine {

void EventBase::InvokePersistent(const Value& eventArg) const {
    auto calls = persistent_;  // a listener may change the event it is called from
    for (const auto& call : calls) {
        Object* target = call.target.Raw();
        if (!target || !call.method) continue;
        CallMethod(target, *call.type, *call.method, call.hasArg ? call.arg : eventArg);
    }
}

}  // namespace engine
