#pragma once

#include <string>
#include <vector>

namespace engine {

// A system library opened when it is first needed rather than linked, so a start that never
// needs it does not pay to load it and all it brings along. It stays open for the process.
class SharedLibrary {
public:
    // Opens the first of `files` that loads and has every one of `names`, their addresses in
    // `addresses` in the same order. False, with `why` saying of each file what was wrong,
    // otherwise.
    static bool Open(const std::vector<std::string>& files, const std::vector<const char*>& names,
                     std::vector<void*>& addresses, std::string& why);
};

}  // namespace engine
