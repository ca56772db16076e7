#pragma once

// Engine-internal: included only by the scene room's sources, never by a game header.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Reads a JSON file with comments allowed and nesting limited; an error reads "LABEL: line N: what".
// Keys given twice are listed in `repeated` when it is given, as JsonText::Parse lists them.
class JsonFile {
public:
    static bool Read(const std::string& path, const std::string& label, nlohmann::json& out,
                     std::string& error, std::vector<std::string>* repeated = nullptr);
};

}  // namespace engine
