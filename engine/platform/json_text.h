#pragma once

// Engine-internal: included only by the engine's sources, never by a game header.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// JSON read from files a user or a build can break: nesting is limited, so a value nested a
// hundred thousand deep is an error rather than a crash when something walks it, and errors
// describe a value briefly instead of printing it whole.
class JsonText {
public:
    // Deeper than any scene or settings file needs, shallow enough for every recursive walk.
    static constexpr int kMaxDepth = 100;

    // Parses `text` (comments allowed when `comments`); on failure `error` reads
    // "line N: what" and `out` is left as it was.
    static bool Parse(const std::string& text, bool comments, nlohmann::json& out, std::string& error);

    // A value in a few words: scalars as text (long strings cut), containers by kind and size.
    static std::string Brief(const nlohmann::json& value, std::size_t most = 40);
};

}  // namespace engine
