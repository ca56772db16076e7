#pragma once

#include <string>
#include <vector>

namespace engine {

// How every request of the app is treated: the flags a children's app sets, and the devices
// that get test ads.
struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    std::vector<std::string> testDeviceIds;
};

}  // namespace engine
