#include "engine/platform/json_text.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

struct TooDeep {};

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ...";
// the line is ours to give, the rest is kept.
std::string ParseMessage(const std::string& what) {
    std::string message = what;
    auto col = what.find("column ");
    auto colon = col == std::string::npos ? col : what.find(": ", col);
    auto bracket = what.find("] ");
    if (colon != std::string::npos) {
        message = what.substr(colon + 2);
    } else if (bracket != std::string::npos) {
        message = what.substr(bracket + 2);
    }
    // The library quotes the whole token it was reading, which may be most of the file.
    constexpr size_t kMost = 160;
    if (message.size() > kMost) message = message.substr(0, kMost) + "...";
    return message;
}

size_t LineAt(const std::string& text, size_t byte) {
    const size_t end = std::min(byte, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

// The line on which the nesting first goes past the limit; strings and comments do not count.
size_t DeepLine(const std::string& text) {
    int depth = 0;
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonText::kMaxDepth) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return line;
}

}  // namespace

bool JsonText::Parse(const std::string& text, bool comments, Json& out, std::string& error) {
    const auto limit = [](int depth, Json::parse_event_t event, Json&) {
        // `depth` counts the containers around the one that starts.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = Json::parse(text, limit, true, comments);
        return true;
    } catch (const TooDeep&) {
        error = Str("line ", DeepLine(text), ": values nest deeper than ", kMaxDepth, " levels");
    } catch (const Json::parse_error& e) {
        // e.byte is one past the offending character.
        error = Str("line ", LineAt(text, e.byte ? e.byte - 1 : 0), ": ", ParseMessage(e.what()));
    }
    return false;
}

std::string JsonText::Brief(const Json& value, size_t most) {
    // A few scalars read best as they stand; anything bigger is only named.
    if (value.is_structured() && value.size() <= 8 &&
        std::none_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); })) {
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return text.size() <= most ? text : text.substr(0, most) + "...";
    }
    switch (value.type()) {
        case Json::value_t::object:
            return Str("an object of ", value.size(), value.size() == 1 ? " key" : " keys");
        case Json::value_t::array:
            return Str("a list of ", value.size(), value.size() == 1 ? " item" : " items");
        case Json::value_t::string: {
            const std::string& s = value.get_ref<const std::string&>();
            if (s.size() <= most) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return Json(s.substr(0, most)).dump(-1, ' ', false, Json::error_handler_t::replace) + "...";
        }
        default:
            return value.dump();
    }
}

}  // namespace engine
