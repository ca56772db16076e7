/*
 * Records each static call as a "class.method" string in one shared list and logs it, running
 * nothing.
 */
#include "engine/services/native_plugin.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The comma expression registers the hook during static initialisation, so a World reset empties
// the list.
const bool kResetHook = (World::AddResetHook([] { Calls().clear(); }), true);

}  // namespace

void NativePlugin::CallStatic(const std::string& className, const std::string& method) {
    Calls().push_back(className + "." + method);
    Log::Info(Str("NativePlugin: ", className, ".", method, "() (no native part on this machine)"));
}

const std::vector<std::string>& NativePlugin::calls() {
    return Calls();
}

}  // namespace engine
