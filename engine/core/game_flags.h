#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The game's own state flags ("teaDone", "allItemsDone"), readable by name from plays
// and tests without the engine knowing the game.
class GameFlags {
public:
    static void Register(const std::string& name, std::function<bool()> read);
    // False when no flag of that name is registered; `value` is then untouched.
    static bool Read(const std::string& name, bool& value);
    static std::vector<std::string> names();
};

}  // namespace engine
