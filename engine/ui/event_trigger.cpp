/*
 * Registers the component's events by name, on top of what Script registers. The overrides in the
 * header invoke the matching event without passing on the pointer data they receive.
 */
#include "engine/ui/event_trigger.h"

#include "engine/reflect/type_info.h"

namespace engine {

void EventTrigger::Describe(TypeInfo<EventTrigger>& t) {
    t.Base<Script>();
    t.Field("onPointerDown", &EventTrigger::onPointerDown);
    t.Field("onBeginDrag", &EventTrigger::onBeginDrag);
    t.Field("onDrag", &EventTrigger::onDrag);
    t.Field("onEndDrag", &EventTrigger::onEndDrag);
    t.Field("onPointerUp", &EventTrigger::onPointerUp);
    t.Field("onPointerClick", &EventTrigger::onPointerClick);
    t.Field("onPointerExit", &EventTrigger::onPointerExit);
}
ENGINE_REGISTER(EventTrigger)

}  // namespace engine
