/*
 * Counts calls to Count, which is registered by name for events to reach, and writes format
 * followed by the total into label.
 */
#include "engine/demo/demo_counter.h"

#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"

namespace engine {

void DemoCounter::Describe(TypeInfo<DemoCounter>& t) {
    t.Base<Script>();
    t.Field("label", &DemoCounter::label);
    t.Field("format", &DemoCounter::format);
    t.Field("taps", &DemoCounter::taps);
    t.Method("Count", &DemoCounter::Count);
}
ENGINE_REGISTER(DemoCounter)

void DemoCounter::Start() {
    Show();
}

void DemoCounter::Count() {
    ++taps;
    Show();
}

void DemoCounter::Show() {
    // With no label set, counting still goes on.
    if (label) label->text = format + std::to_string(taps);
}

}  // namespace engine
