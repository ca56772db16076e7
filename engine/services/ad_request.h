#pragma once

#include <map>
#include <string>

namespace engine {

// What an ad load asks for. The stand-in records every request so a test can read what the
// game sent (the "npa" extra of a children's app).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

}  // namespace engine
