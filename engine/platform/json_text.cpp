#include "engine/platform/json_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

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

// Stands in the text for a number too large for a double; no file holds it, as JSON text
// cannot spell a NUL but by escaping it.
const std::string kOutOfRange("\0out-of-range:", 14);

// Whether text[at, end) is a number as JSON writes it.
bool IsNumberToken(const std::string& text, size_t at, size_t end) {
    size_t i = at;
    auto digits = [&] {
        const size_t from = i;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i > from;
    };
    if (i < end && text[i] == '-') ++i;
    if (i < end && text[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < end && text[i] == '.' && (++i, !digits())) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == end;
}

// The text with every number beyond a double's range turned into a marked string, which
// Parse then reads as an out-of-range value; the lines stay where they were. Empty when the
// text has no such number.
std::string MarkOutOfRange(const std::string& text) {
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
            }
            ++i;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') ++end;
            const std::string token = text.substr(i, end - i);
            errno = 0;
            const double value = std::strtod(token.c_str(), nullptr);
            if (IsNumberToken(text, i, end) && std::isinf(value) && errno == ERANGE) {
                out.append(text, copied, i - copied);
                out += "\"\\u0000" + kOutOfRange.substr(1) + token + "\"";
                copied = end;
            }
            i = end - 1;
        }
    }
    if (copied > 0) out.append(text, copied, std::string::npos);
    return out;
}

// What the parser is inside of, for naming a key given twice by its path.
struct Level {
    bool list = false;
    size_t items = 0;  // values read so far, in a list
    std::string path;
    std::string key;  // the key being read, in an object
    std::set<std::string> keys, repeated;
};

// The path of the value that starts next inside the innermost container.
std::string PathOf(const std::vector<Level>& levels) {
    if (levels.empty()) return {};
    const Level& top = levels.back();
    if (top.list) return Str(top.path, "[", top.items, "]");
    return top.path.empty() ? top.key : top.path + "." + top.key;
}

}  // namespace

bool JsonText::Parse(const std::string& original, bool comments, Json& out, std::string& error,
                     std::vector<std::string>* repeated) {
    const std::string marked = MarkOutOfRange(original);
    const std::string& text = marked.empty() ? original : marked;
    std::vector<Level> levels;
    std::vector<std::string> twice;
    // A value (or a container just closed) is one more item of the list it is in.
    const auto counted = [&] {
        if (!levels.empty() && levels.back().list) ++levels.back().items;
    };
    const auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start: {
                // `depth` counts the containers around the one that starts.
                if (depth >= kMaxDepth) throw TooDeep{};
                Level level;
                level.list = event == E::array_start;
                level.path = PathOf(levels);
                levels.push_back(std::move(level));
                break;
            }
            case E::key: {
                Level& top = levels.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second && top.repeated.insert(top.key).second)
                    twice.push_back(PathOf(levels));
                break;
            }
            case E::object_end:
            case E::array_end:
                levels.pop_back();
                counted();
                break;
            case E::value:
                if (!marked.empty() && parsed.is_string() &&
                    parsed.get_ref<const std::string&>().rfind(kOutOfRange, 0) == 0) {
                    const std::string token = parsed.get<std::string>().substr(kOutOfRange.size());
                    parsed = Json::binary(Json::binary_t::container_type(token.begin(), token.end()));
                }
                counted();
                break;
        }
        return true;
    };
    try {
        out = Json::parse(text, callback, true, comments);
        if (repeated) *repeated = std::move(twice);
        return true;
    } catch (const TooDeep&) {
        error = Str("line ", DeepLine(text), ": values nest deeper than ", kMaxDepth, " levels");
    } catch (const Json::parse_error& e) {
        // e.byte is one past the offending character.
        error = Str("line ", LineAt(text, e.byte ? e.byte - 1 : 0), ": ", ParseMessage(e.what()));
    } catch (const Json::exception& e) {
        // Out-of-range numbers are marked above; whatever else the library refuses is still
        // the file's fault, never the game's end.
        error = ParseMessage(e.what());
    }
    return false;
}

namespace {

// An out-of-range number as it was written, cut after `most` characters.
std::string TokenOf(const Json& marked, size_t most = std::string::npos) {
    const auto& bytes = marked.get_binary();
    std::string token(bytes.begin(), bytes.end());
    return token.size() <= most ? token : token.substr(0, most) + "...";
}

// As dump() writes a small container, with out-of-range numbers as they were written.
std::string Compact(const Json& value) {
    if (value.is_binary()) return TokenOf(value) + " (out of range)";
    if (!value.is_structured()) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string text = value.is_array() ? "[" : "{";
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) text += ",";
        if (value.is_object())
            text += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ":";
        text += Compact(*it);
    }
    return text + (value.is_array() ? "]" : "}");
}

}  // namespace

std::string JsonText::Brief(const Json& value, size_t most) {
    // A few scalars read best as they stand; anything bigger is only named.
    if (value.is_structured() && value.size() <= 8 &&
        std::none_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); })) {
        std::string text = Compact(value);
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
        case Json::value_t::binary:
            return TokenOf(value, most) + " (out of range)";
        default:
            return value.dump();
    }
}

bool JsonText::AsFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // The shortest text for FLT_MAX reads back a little above it, yet still rounds to it;
    // only from halfway to the next power of two would the float overflow.
    if (!(std::fabs(d) < 0x1.ffffffp127)) return false;
    out = static_cast<float>(d);
    return true;
}

std::string JsonText::KindOf(const Json& value) {
    if (value.is_binary()) return "number out of range (" + TokenOf(value, 40) + ")";
    return value.type_name();
}

}  // namespace engine
