#include "engine/platform/prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

#include <signal.h>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/browser.h"
#endif
#include "engine/platform/json_text.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// prefs.json is one object whose values each name their type, so that a reload gives back
// exactly the type that was stored (a JSON number alone cannot tell 1 from 1.0f):
//   {"Sfx": {"int": 1}, "Volume": {"float": 0.5}, "Name": {"string": "Ann"}}
constexpr const char* kFileName = "prefs.json";
constexpr const char* kTypeNames[] = {"int", "float", "string"};
// The game keeps a dozen short keys in a few hundred bytes. A file far past that was not
// written by us; reading and rewriting it on every toggle would stall the game.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

struct Store {
    std::mutex mutex;
    std::map<std::string, Value> values;
    std::string path;      // empty while closed
    bool persist = false;  // false when the file must not be touched; changes then stay in memory
    bool writeFailing = false;  // the last write failed and was logged; the next failures are not
    int batches = 0;            // open Prefs::Batch scopes; writes wait for the last to end
    bool unsaved = false;       // a change made in a batch, not written yet
};

Store& State() {
    static Store s;
    return s;
}

void Reset(Store& s) {
    s.values.clear();
    s.path.clear();
    s.persist = false;
    s.writeFailing = false;
    s.unsaved = false;
}

// Keys and strings go into JSON text, which must be UTF-8.
bool IsUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string Quoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

enum class ReadResult { Missing, Read, Failed };

ReadResult ReadWhole(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = std::strerror(errno);
        return ReadResult::Failed;
    }
    char buffer[4096];
    while (out.size() <= kMaxFileBytes) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

std::optional<Value> DecodeValue(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& type = entry.begin().key();
    const Json& v = entry.begin().value();
    if (type == "int" && v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return Value(static_cast<int>(u));
    } else if (type == "int" && v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return Value(static_cast<int>(i));
    } else if (float f; type == "float" && JsonText::AsFloat(v, f)) {
        return Value(f);
    } else if (type == "string" && v.is_string()) {
        return Value(v.get<std::string>());
    }
    return std::nullopt;
}

// Fills `values` from the file's text, or says why none of it can be used. Keys whose
// values cannot be read are left out and described in `dropped`.
std::optional<std::string> Decode(const std::string& text, std::map<std::string, Value>& values,
                                  std::vector<std::string>& dropped) {
    if (text.size() > kMaxFileBytes) return Str("is larger than ", kMaxFileBytes, " bytes");
    Json doc;
    std::string error;
    if (!JsonText::Parse(text, false, doc, error)) return Str("is not valid JSON (", error, ")");
    if (!doc.is_object()) return Str("holds a JSON ", JsonText::KindOf(doc), " where an object was expected");
    for (const auto& [key, entry] : doc.items()) {
        if (auto value = DecodeValue(entry)) {
            values[key] = std::move(*value);
        } else {
            dropped.push_back(Str(JsonText::Brief(Json(key)), " (", JsonText::Brief(entry), ")"));
        }
    }
    return std::nullopt;
}

// The first few, so a file of a thousand bad keys still makes one readable line.
std::string JoinList(const std::vector<std::string>& items) {
    constexpr std::size_t kMost = 5;
    std::string all;
    for (std::size_t i = 0; i < items.size() && i < kMost; ++i) all += (i ? ", " : "") + items[i];
    if (items.size() > kMost) all += Str(" and ", items.size() - kMost, " more");
    return all;
}

// Temporary files of writes that never finished: ours (a write of this process is over by
// the time the store opens) and those of processes that are gone. A live writer keeps its own.
void RemoveStaleTemps(const std::string& folder) {
    const std::string prefix = Str(kFileName, ".tmp-");
    std::error_code ec;
    int removed = 0;
    // Stepped with an error code: a range-for throws when the folder cannot be read on.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        const bool gone =
            pid <= 0 || pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        std::error_code removeError;
        if (gone && fs::remove(entry.path(), removeError)) ++removed;
    }
    if (removed > 0)
        Log::Info(Str("prefs: removed ", removed, " temporary file", removed == 1 ? "" : "s",
                      " of unfinished writes in ", folder));
}

// The shortest text that reads back as the same float, so a volume of 0.8f is kept as 0.8
// rather than 0.800000011920929; the exact widening is the fallback.
double Widen(float f) {
    // printf rather than to_chars: the web build's C++ library has no floating to_chars.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(f));
        const double d = std::strtod(text, nullptr);
        if (static_cast<float>(d) == f) return d;
    }
    return static_cast<double>(f);
}

std::string Encode(const std::map<std::string, Value>& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        Json entry = Json::object();
        if (const float* f = std::get_if<float>(&value)) {
            entry["float"] = Widen(*f);
        } else {
            const size_t type = value.index();
            std::visit([&](const auto& v) { entry[kTypeNames[type]] = v; }, value);
        }
        doc[key] = std::move(entry);
    }
    return doc.dump(2) + "\n";
}

// Returns where the file went, or nullopt with the reason in `why`. Never overwrites an
// earlier aside file, so every broken file is kept.
std::optional<std::string> MoveAside(const std::string& path, std::string& why) {
    const std::string base = Str(path, ".broken-", static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = Str(base, "-", n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        why = Str("cannot rename it to ", aside, ": ", std::strerror(errno));
        return std::nullopt;
    }
    return aside;
}

void Save(Store& s, const std::string& text) {
    if (!s.persist) return;
    if (s.batches > 0) {
        s.unsaved = true;
        return;
    }
    std::string error;
    if (WriteFileAtomic(s.path, text, &error)) {
        s.writeFailing = false;
    } else if (!s.writeFailing) {
        // A folder that refuses one write refuses them all; saying so on every toggle helps nobody.
        s.writeFailing = true;
        Log::Error(Str("prefs: ", error, "; changes are kept in memory only until a write succeeds"));
    }
}

void Save(Store& s) {
    Save(s, Encode(s.values));
}

void Put(const std::string& key, Value value) {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    if (!IsUtf8(key)) {
        Log::Error(Str("prefs: key ", Quoted(key), " is not valid UTF-8; not stored"));
        return;
    }
    auto old = s.values.find(key);
    std::optional<Value> before = old == s.values.end() ? std::nullopt : std::optional<Value>(old->second);
    s.values[key] = std::move(value);
    // The next start would refuse a file this large, and every setting with it.
    const std::string text = Encode(s.values);
    if (text.size() > kMaxFileBytes) {
        if (before) {
            s.values[key] = std::move(*before);
        } else {
            s.values.erase(key);
        }
        Log::Error(Str("prefs: key ", Quoted(key), " would make the settings larger than ", kMaxFileBytes,
                       " bytes; not stored"));
        return;
    }
    Save(s, text);
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
}

}  // namespace

std::string Prefs::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return Browser::kStoreFolder;
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "platterly").string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : ".";
    }
    return (fs::path(home) / ".local" / "share" / "platterly").string();
#endif
}

void Prefs::Open(const std::string& folder) {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    Reset(s);
    if (folder.empty()) {
        Log::Error("prefs: Open was given an empty folder; settings are kept in memory only");
        return;
    }
    s.path = (fs::path(folder) / kFileName).string();

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        Log::Error(Str("prefs: cannot create folder ", folder, ": ", ec.message(),
                       "; settings are kept in memory only"));
        return;
    }

    RemoveStaleTemps(folder);

    std::string text, why;
    std::vector<std::string> dropped;
    switch (ReadWhole(s.path, text, why)) {
        case ReadResult::Missing:
            s.persist = true;
            return;
        case ReadResult::Failed:
            why = Str("cannot be read (", why, ")");
            break;
        case ReadResult::Read: {
            std::map<std::string, Value> values;
            auto problem = Decode(text, values, dropped);
            if (!problem && dropped.empty()) {
                s.values = std::move(values);
                s.persist = true;
                return;
            }
            if (problem) {
                why = *problem;
            } else {
                // Only some keys are bad: the others are worth keeping.
                s.values = std::move(values);
                why = Str(
                    "has keys that cannot be read, dropped: ", JoinList(dropped),
                    "; each must be one of {\"int\": <int>}, {\"float\": <number>}, {\"string\": <text>}");
            }
            break;
        }
    }

    // The file goes aside before anything is written, so the user's original is never lost.
    const char* from = s.values.empty() ? "starting from defaults" : "keeping the keys that read well";
    std::string asideWhy;
    if (auto aside = MoveAside(s.path, asideWhy)) {
        Log::Error(Str("prefs: ", s.path, " ", why, "; moved it to ", *aside, " and ", from));
        s.persist = true;
        if (!s.values.empty()) Save(s);
    } else {
        // Writing now would destroy the only copy of the user's old settings.
        Log::Error(Str("prefs: ", s.path, " ", why, "; could not move it aside (", asideWhy, "); ", from,
                       " and keeping changes in memory only"));
    }
}

Prefs::Batch::Batch() {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    ++s.batches;
}

Prefs::Batch::~Batch() {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    if (--s.batches > 0 || !s.unsaved) return;
    s.unsaved = false;
    Save(s);
}

void Prefs::Close() {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    Reset(s);
}

std::string Prefs::FilePath() {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; stored, they would come back as a broken file.
    if (!std::isfinite(value)) {
        Log::Error(
            Str("prefs: float for key ", Quoted(key), " is ", value, ", not a finite number; not stored"));
        return;
    }
    Put(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    if (!IsUtf8(value)) {
        Log::Error(Str("prefs: string for key ", Quoted(key), " is not valid UTF-8; not stored"));
        return;
    }
    Put(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    if (s.values.erase(key) > 0) Save(s);
}

void Prefs::DeleteAll() {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    if (s.values.empty()) return;
    s.values.clear();
    Save(s);
}

}  // namespace engine

namespace engine {

bool Prefs::ReadAsText(const std::string& key, std::string& text, char& kind) {
    Store& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return false;
    kind = "ifs"[it->second.index()];
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                text = v;
            } else if constexpr (std::is_same_v<V, float>) {
                text = Json(Widen(v)).dump();
            } else {
                text = std::to_string(v);
            }
        },
        it->second);
    return true;
}

}  // namespace engine
