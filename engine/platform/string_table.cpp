/*
 * Parses and checks the whole file before giving anything out, so a caller gets either every text
 * or an empty map with the reason in error.
 */
#include "engine/platform/string_table.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/json_text.h"

namespace engine {

bool StringTable::Read(const std::string& path, std::map<std::string, std::string>& out, std::string& error) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Str(path, ": not found");
        return false;
    }
    std::stringstream buffer;
    // An empty file leaves the buffer empty, and the parser then decides what to say about it.
    buffer << in.rdbuf();
    nlohmann::json doc;
    std::string why;
    if (!JsonText::Parse(buffer.str(), false, doc, why)) {
        error = Str(path, ": ", why);
        return false;
    }
    if (!doc.is_object()) {
        error = Str(path, ": holds ", JsonText::Brief(doc), ", not an object of texts by key");
        return false;
    }
    // Collected apart from out: {"a": "x", "b": 3} fails on b, and a is not handed over either.
    std::map<std::string, std::string> read;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            error = Str(path, ": \"", it.key(), "\" holds ", JsonText::Brief(it.value()), ", not a text");
            return false;
        }
        read[it.key()] = it.value().get<std::string>();
    }
    out = std::move(read);
    return true;
}

}  // namespace engine
