#include "engine/scene/json_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ...";
// the line is ours to give, the rest is kept.
std::string ParseMessage(const std::string& what) {
    auto col = what.find("column ");
    if (col != std::string::npos) {
        auto colon = what.find(": ", col);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

bool JsonFile::Read(const std::string& path, const std::string& label, nlohmann::json& out,
                    std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Str(label, ": cannot be read");
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    try {
        out = nlohmann::json::parse(text, nullptr, true, true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        size_t end = std::min<size_t>(e.byte ? e.byte - 1 : 0, text.size());
        size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(end), '\n');
        error = Str(label, ": line ", line, ": ", ParseMessage(e.what()));
        return false;
    }
}

}  // namespace engine
