#pragma once

#include <string>

namespace engine {

// Why an ad did not load or show, as the SDK reports it.
struct AdError {
    int code = 0;
    std::string message;

    // The stand-in's load answer as an error: "No fill." is the SDK's code 3.
    static AdError FromMessage(const std::string& message) { return {message == "No fill." ? 3 : 0, message}; }
};

}  // namespace engine
