/*
 * Serves settings from config.json under the asset root, parsed once into a map of text values and
 * kept until a reload, a World reset or a change of root. The getters take one mutex, fetch the
 * cache through Current, which reads the file when needed, and look the key up there. Problems
 * with the file are logged while it is parsed, and the getters then fall back to empty values.
 */
#include "engine/platform/config.h"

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

// A single value is held as a list of one; `list` remembers which form the file used, so Get can
// refuse a list that GetList accepts.
struct Entry {
    std::vector<std::string> values;
    bool list = false;
};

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

// Root and path may stay, since a false `read` is enough to make Current fill in both again.
void Forget(Loaded& l) {
    l.read = false;
    l.broken = false;
    l.entries.clear();
    l.bad.clear();
}

// Registered during static initialisation; the comma expression only gives the registration a
// value to store.
const bool kResetHook = (World::AddResetHook([] {
                             std::lock_guard lock(L().mutex);
                             Forget(L());
                         }),
                         true);

// Numbers and booleans become their JSON text, so true is stored as "true", which GetFlag compares
// against. Null, objects and nested arrays are refused.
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
    if (!JsonText::Parse(text.str(), true, doc, error)) {
        l.broken = true;
        Log::Error(
            Str(l.path, ": the settings file is not valid JSON (", error, "); every setting reads as empty"));
        return;
    }
    if (!doc.is_object()) {
        l.broken = true;
        Log::Error(Str(l.path, ": the settings file must hold one JSON object, not ", doc.type_name(),
                       "; every setting reads as empty"));
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        Entry entry;
        std::string one;
        bool fine = true;
        if (value.is_array()) {
            entry.list = true;
            for (const auto& item : value) {
                // One unusable item drops the whole setting: [1, null, 3] ends up in `bad`, not as
                // a shorter list.
                if (!Scalar(item, one)) {
                    fine = false;
                    break;
                }
                entry.values.push_back(one);
            }
        } else if (Scalar(value, one)) {
            entry.values.push_back(one);
        } else {
            fine = false;
        }
        if (fine) {
            l.entries[key] = std::move(entry);
        } else {
            l.bad.insert(key);
            Log::Error(Str(l.path, ": setting \"", key, "\" must be text, a number or a list of them, not ",
                           value.type_name()));
        }
    }
}

// The settings of the current asset root, read on first use.
Loaded& Current() {
    // The caller must hold the mutex. The root is compared by value, so setting a new one needs no
    // call here to take effect.
    Loaded& l = L();
    const std::string& root = AssetPaths::root();
    if (!l.read || l.root != root) {
        Forget(l);
        // Set before parsing, so a file that fails is reported once and not read again at every
        // lookup.
        l.read = true;
        l.root = root;
        l.path = (std::filesystem::path(root) / "config.json").string();
        Parse(l);
    }
    return l;
}

// The entry for `key`, or null after saying why there is none.
const Entry* Find(Loaded& l, const std::string& key, bool wantList) {
    // The pointer returned leads into the map, so callers copy what they need before releasing the
    // lock.
    auto it = l.entries.find(key);
    if (it == l.entries.end()) {
        // A broken file or a bad entry has been reported already.
        if (!l.broken && !l.bad.count(key)) Log::Error(Str(l.path, ": no setting \"", key, "\""));
        return nullptr;
    }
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
    return e && !e->values.empty() ? e->values.front() : std::string();
}

bool Config::Has(const std::string& key) {
    std::lock_guard lock(L().mutex);
    return Current().entries.count(key) > 0;
}

bool Config::GetFlag(const std::string& key, bool fallback) {
    // No lock is taken here: Has, Get and FilePath each lock the mutex themselves, and it is not
    // recursive. A key whose value was rejected while parsing is absent from the entries, so it
    // gives the fallback too.
    if (!Has(key)) return fallback;
    const std::string value = Get(key);
    if (value == "true") return true;
    if (value == "false") return false;
    Log::Error(Str(FilePath(), ": setting \"", key, "\" must be true or false, not \"", value, "\"; reading it as ",
                   fallback ? "true" : "false"));
    return fallback;
}

std::vector<std::string> Config::GetList(const std::string& key) {
    std::lock_guard lock(L().mutex);
    const Entry* e = Find(Current(), key, true);
    // A single value is accepted as well and comes back as a list of one.
    return e ? e->values : std::vector<std::string>();
}

std::string Config::FilePath() {
    std::lock_guard lock(L().mutex);
    // Built from the current root instead of the cached path, so it is right even before anything
    // has been read.
    return (std::filesystem::path(AssetPaths::root()) / "config.json").string();
}

void Config::Reload() {
    std::lock_guard lock(L().mutex);
    Forget(L());
}

}  // namespace engine
