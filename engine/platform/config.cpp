/*
 * Keeps one process-wide table of the settings in config.json, each value held as text, and
 * answers lookups from it. A lookup takes the mutex and calls Current, which parses the file on
 * first use or after the asset root changes; Get and GetList then go through Find, which logs why
 * a key has no answer. Problems with the file itself are logged while it is parsed and remembered,
 * so later lookups do not repeat them. The mutex is not recursive: the helpers expect it to be
 * held already, and code holding it must not call back into Config.
 */
#include "engine/platform/config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/json_text.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A plain value is stored as a list of one, so `list` is what tells "a" from ["a"].
struct Entry {
    std::vector<std::string> values;
    bool list = false;
};

// `mutex` guards the other fields. `read` means a read was tried, not that it worked; `broken`
// tells the two apart.
struct Loaded {
    std::mutex mutex;
    bool read = false;
    std::string root;  // the asset root the file was read from
    std::string path;
    bool broken = false;
    std::map<std::string, Entry> entries;
    std::set<std::string> bad;  // present, but of a kind no getter reads
};

Loaded& L() {
    static Loaded l;
    return l;
}

// Leaves `root` and `path` as they were: with `read` false, Current sets both before they are used
// again.
void Forget(Loaded& l) {
    l.read = false;
    l.broken = false;
    l.entries.clear();
    l.bad.clear();
}

// The comma expression yields true only so that a constant's initialiser can register the hook at
// program start.
const bool kResetHook = (World::AddResetHook([] {
                             std::lock_guard lock(L().mutex);
                             Forget(L());
                         }),
                         true);

// Every setting the game reads. Anything else in the file is most likely one of these spelt
// wrong, which would leave that setting at its default without a word.
constexpr const char* kKnownKeys[] = {
    "storePage",      "makerStoreListing", "privacyPolicy", "socialPage",   "moreGames",
    "internetProbe",  "geolocation",       "opener",        "adsEnabled",   "adsFill",
    "adsLoadSeconds", "adsVideoSeconds",   "adsFailing",    "parentalGate",
};

// Keys as a log line shows them: quoted, cut when long, the first few of many.
std::string KeyList(const std::vector<std::string>& keys) {
    constexpr size_t kMost = 5;
    std::string all;
    for (size_t i = 0; i < keys.size() && i < kMost; ++i)
        all += (i ? ", " : "") + JsonText::Brief(Json(keys[i]));
    // Seven keys give the first five, then " and 2 more".
    if (keys.size() > kMost) all += Str(" and ", keys.size() - kMost, " more");
    return all;
}

void WarnOfStrayKeys(const Loaded& l, const Json& doc, const std::vector<std::string>& repeated) {
    std::vector<std::string> unknown;
    for (const auto& item : doc.items()) {
        const std::string& key = item.key();
        if (std::none_of(std::begin(kKnownKeys), std::end(kKnownKeys),
                         [&](const char* k) { return key == k; }))
            unknown.push_back(key);
    }
    if (!unknown.empty())
        Log::Warning(Str(l.path, ": ", unknown.size() == 1 ? "setting " : "settings ", KeyList(unknown),
                         unknown.size() == 1 ? " is not one" : " are not ones", " the game reads; ignored"));
    if (!repeated.empty())
        Log::Warning(Str(l.path, ": ", KeyList(repeated), repeated.size() == 1 ? " is" : " are",
                         " given more than once; the last one given is read"));
}

// Numbers and booleans become their JSON text, so 2.50 reads as "2.5". Null, objects, nested lists
// and numbers beyond a double's range are refused, and `out` is then left alone.
bool Scalar(const Json& j, std::string& out) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_number() || j.is_boolean()) {
        out = j.dump();
        return true;
    }
    return false;
}

// Expects `path` set and the table cleared. A failure of the whole file leaves the table empty
// with `broken` set.
void Parse(Loaded& l) {
    std::ifstream in(l.path, std::ios::binary);
    if (!in) {
        l.broken = true;
        Log::Error(Str(l.path, ": the settings file cannot be read; every setting reads as empty"));
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    std::string error;
    std::vector<std::string> repeated;
    if (!JsonText::Parse(text.str(), true, doc, error, &repeated)) {
        l.broken = true;
        Log::Error(
            Str(l.path, ": the settings file is not valid JSON (", error, "); every setting reads as empty"));
        return;
    }
    if (!doc.is_object()) {
        l.broken = true;
        Log::Error(Str(l.path, ": the settings file must hold one JSON object, not ", JsonText::KindOf(doc),
                       "; every setting reads as empty"));
        return;
    }
    // Comes after the object check because items() on a list would hand out its indices as keys.
    WarnOfStrayKeys(l, doc, repeated);
    for (const auto& [key, value] : doc.items()) {
        Entry entry;
        std::string one;
        std::string wrong;  // what the value is, when it is of no kind a getter reads
        if (value.is_array()) {
            entry.list = true;
            for (const auto& item : value) {
                // One bad item drops the whole list: ["a", null] is reported as "a list holding
                // null" and "a" is not kept.
                if (!Scalar(item, one)) {
                    wrong = "a list holding " + JsonText::KindOf(item);
                    break;
                }
                entry.values.push_back(one);
            }
        } else if (Scalar(value, one)) {
            entry.values.push_back(one);
        } else {
            wrong = JsonText::KindOf(value);
        }
        if (wrong.empty()) {
            l.entries[key] = std::move(entry);
        } else {
            // Remembered so that Find stays quiet about a key whose error is logged here.
            l.bad.insert(key);
            Log::Error(
                Str(l.path, ": setting \"", key, "\" must be text, a number or a list of them, not ", wrong));
        }
    }
}

// The settings of the current asset root, read on first use.
Loaded& Current() {
    // The reference, and anything found through it, holds only while the caller keeps the mutex.
    Loaded& l = L();
    const std::string& root = AssetPaths::root();
    if (!l.read || l.root != root) {
        Forget(l);
        // Set before parsing, so a file that fails is not read and reported again at every lookup.
        l.read = true;
        l.root = root;
        l.path = (std::filesystem::path(root) / "config.json").string();
        Parse(l);
    }
    return l;
}

// The entry for `key`, or null after saying why there is none.
const Entry* Find(Loaded& l, const std::string& key, bool wantList) {
    auto it = l.entries.find(key);
    if (it == l.entries.end()) {
        // A broken file or a bad entry has been reported already.
        if (!l.broken && !l.bad.count(key)) Log::Error(Str(l.path, ": no setting \"", key, "\""));
        return nullptr;
    }
    // Refused even when the list has one item; the reverse, a plain value where a list is wanted,
    // is accepted.
    if (it->second.list && !wantList) {
        Log::Error(Str(l.path, ": setting \"", key, "\" is a list of values, not one"));
        return nullptr;
    }
    return &it->second;
}

}  // namespace

std::string Config::Get(const std::string& key) {
    std::lock_guard lock(L().mutex);
    const Entry* e = Find(Current(), key, false);
    // Copied out while the lock is held, since a later Forget destroys the entry.
    return e && !e->values.empty() ? e->values.front() : std::string();
}

// Logs nothing for a missing key. A list counts as present; a value of a refused kind does not.
bool Config::Has(const std::string& key) {
    std::lock_guard lock(L().mutex);
    return Current().entries.count(key) > 0;
}

// Takes no lock itself, as Has, Get and FilePath each do. Asking Has first keeps a missing key
// from being logged as an error. The text "true" in quotes works like a bare true, but 1 does not.
bool Config::GetFlag(const std::string& key, bool fallback) {
    if (!Has(key)) return fallback;
    const std::string value = Get(key);
    if (value == "true") return true;
    if (value == "false") return false;
    Log::Error(Str(FilePath(), ": setting \"", key, "\" must be true or false, not \"", value, "\"; reading it as ",
                   fallback ? "true" : "false"));
    return fallback;
}

// An empty list in the file and a missing key both give an empty result; only the missing key is
// logged.
std::vector<std::string> Config::GetList(const std::string& key) {
    std::lock_guard lock(L().mutex);
    const Entry* e = Find(Current(), key, true);
    return e ? e->values : std::vector<std::string>();
}

std::string Config::Origin(const std::string& value) {
    std::lock_guard lock(L().mutex);
    // Uses L() rather than Current(), which would read the file.
    Loaded& l = L();
    // A value read from no settings file came from elsewhere; asking must not read the file.
    if (value.empty() || !l.read || l.root != AssetPaths::root()) return {};
    std::vector<std::string> holders;
    for (const auto& [key, entry] : l.entries)
        for (size_t i = 0; i < entry.values.size(); ++i)
            if (entry.values[i] == value) holders.push_back(entry.list ? Str(key, "[", i, "]") : key);
    if (holders.empty()) return {};
    // Holders follow the map's key order: a value in both storePage and moreGames[1] gives
    // "moreGames[1]" and "storePage", and a third name would be set off by a comma.
    std::string named;
    for (size_t i = 0; i < holders.size(); ++i)
        named += Str(i == 0 ? "" : i + 1 == holders.size() ? " and " : ", ", "\"", holders[i], "\"");
    return Str(l.path, holders.size() == 1 ? ": setting " : ": settings ", named, ": ");
}

// Built from the present asset root rather than the stored path, so it answers before anything has
// been read.
std::string Config::FilePath() {
    std::lock_guard lock(L().mutex);
    return (std::filesystem::path(AssetPaths::root()) / "config.json").string();
}

void Config::Reload() {
    std::lock_guard lock(L().mutex);
    Forget(L());
}

}  // namespace engine
