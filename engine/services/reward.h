#pragma once

#include <string>

namespace engine {

// What a rewarded ad grants once watched to its end.
struct Reward {
    std::string type = "Reward";
    double amount = 1;
};

}  // namespace engine
