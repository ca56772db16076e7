/*
 * Keeps the user properties and the collection switch in one in-memory state, logs each change,
 * and returns to the defaults on a World reset.
 */
#include "engine/services/analytics.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct State {
    std::map<std::string, std::string> properties;
    bool collection = true;
};

State& S() {
    static State s;
    return s;
}

// The comma expression registers the hook during static initialisation, then yields true for the
// constant.
const bool kResetHook = (World::AddResetHook([] { S() = State{}; }), true);

}  // namespace

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    S().properties[name] = value;
    Log::Info(Str("Analytics: user property ", name, " = ", value));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    S().collection = enabled;
    Log::Info(Str("Analytics: collection ", enabled ? "on" : "off"));
}

// An unset name and one set to an empty value look the same; find adds no entry.
std::string Analytics::userProperty(const std::string& name) {
    auto it = S().properties.find(name);
    return it == S().properties.end() ? std::string() : it->second;
}

const std::map<std::string, std::string>& Analytics::userProperties() {
    return S().properties;
}

bool Analytics::collectionEnabled() {
    return S().collection;
}

}  // namespace engine
