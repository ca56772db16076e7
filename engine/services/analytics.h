#pragma once

#include <map>
#include <string>

namespace engine {

// The stand-in for the phone's analytics SDK: it sends nothing anywhere and only keeps the
// settings the game gave it, so a test can read them.
class Analytics {
public:
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetAnalyticsCollectionEnabled(bool enabled);

    // The value last set for `name`, or empty.
    static std::string userProperty(const std::string& name);
    static const std::map<std::string, std::string>& userProperties();
    // Collection is on until the game turns it off (as on a phone); cleared by a World reset.
    static bool collectionEnabled();
};

}  // namespace engine
