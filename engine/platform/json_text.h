#pragma once

// Engine-internal: included only by the engine's sources, never by a game header.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// JSON read from files a user or a build can break: nesting is limited, so a value nested a
// hundred thousand deep is an error rather than a crash when something walks it, and errors
// describe a value briefly instead of printing it whole.
//
// A number beyond the range of a double (1e400) is no error of the whole text: it is read as a
// value of no JSON kind (nlohmann's binary), which every is_number, is_string or is_null check
// refuses, so each reader reports it as a bad value under its own key and keeps the rest.
class JsonText {
public:
    // Deeper than any scene or settings file needs, shallow enough for every recursive walk.
    static constexpr int kMaxDepth = 100;

    // Parses `text` (comments allowed when `comments`); on failure `error` reads
    // "line N: what" and `out` is left as it was. A key given twice in one object keeps its
    // last value; with `repeated`, each such key is listed there once, by its path
    // ("storePage", "objects[2].name").
    static bool Parse(const std::string& text, bool comments, nlohmann::json& out, std::string& error,
                      std::vector<std::string>* repeated = nullptr);

    // A value in a few words: scalars as text (long strings cut), containers by kind and size.
    static std::string Brief(const nlohmann::json& value, std::size_t most = 40);
    // The value's kind as nlohmann names it ("object", "number"), or "number out of range (1e400)".
    static std::string KindOf(const nlohmann::json& value);
    // A number that a float holds: false for anything else, and for a number a float would
    // take as infinity.
    static bool AsFloat(const nlohmann::json& value, float& out);
    // A number that was beyond the range of a double in the text.
    static bool OutOfRange(const nlohmann::json& value) { return value.is_binary(); }
};

}  // namespace engine
