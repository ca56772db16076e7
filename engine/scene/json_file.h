#pragma once

// Engine-internal: included only by the scene room's sources, never by a game header.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Reads a JSON file with comments allowed and nesting limited; an error reads "LABEL: line N: what".
class JsonFile {
public:
    static bool Read(const std::string& path, const std::string& label, nlohmann::json& out,
                     std::string& error);
};

}  // namespace engine
