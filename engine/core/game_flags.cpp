/*
 * Maps flag names to reader functions in one process-wide table, so a flag's value is computed by
 * its reader at each query.
 */
#include "engine/core/game_flags.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::function<bool()>>& Flags() {
    // Built on first use, so it is ready even for registration during static initialisation.
    static std::map<std::string, std::function<bool()>> f;
    return f;
}
}  // namespace

void GameFlags::Register(const std::string& name, std::function<bool()> read) {
    Flags()[name] = std::move(read);
}

bool GameFlags::Read(const std::string& name, bool& value) {
    auto it = Flags().find(name);
    if (it == Flags().end()) return false;
    value = it->second();
    return true;
}

std::vector<std::string> GameFlags::names() {
    std::vector<std::string> out;
    for (const auto& [n, f] : Flags()) out.push_back(n);
    return out;
}

}  // namespace engine
