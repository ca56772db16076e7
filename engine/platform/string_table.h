#pragma once

#include <map>
#include <string>

namespace engine {

// A file holding one flat JSON object of texts by key, as a game keeps its words per language.
class StringTable {
public:
    // False, with `error` naming the file and what was wrong, when the file is missing, is not
    // such an object, or holds a value that is not a text; `out` then stays empty.
    static bool Read(const std::string& path, std::map<std::string, std::string>& out, std::string& error);
};

}  // namespace engine
