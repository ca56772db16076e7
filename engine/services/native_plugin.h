#pragma once

#include <string>
#include <vector>

namespace engine {

// The stand-in for the app's own native part on the phone: a static method called on one of
// its classes. Nothing runs; the calls are kept so a test can see them.
class NativePlugin {
public:
    static void CallStatic(const std::string& className, const std::string& method);
    // "class.method" of every call since the last World reset, in order.
    static const std::vector<std::string>& calls();
};

}  // namespace engine
