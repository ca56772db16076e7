/*
 * Settles which language is in use and answers lookups of its words from JSON tables read on
 * demand. It all works on one shared State: Code fills in the language at the first ask, and Text
 * looks a key up through Find and Table, with English as the second try. Set changes the language,
 * stores it, then fires Changed so that listeners can fetch their texts again. A world reset
 * empties the State, and the next ask starts over.
 */
#include "game/frame/language.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/locale.h"
#include "engine/platform/string_table.h"
#include "game/frame/stored_keys.h"

namespace game {

using engine::Log;
using engine::Str;

namespace {

constexpr const char* kEnglish = "en";

// Reset replaces this as a whole, so whatever must be forgotten with the world belongs here. The
// Changed event stays outside it and keeps its listeners.
struct State {
    std::string code;  // empty until first asked
    std::string root;  // the asset root the tables were read from
    std::map<std::string, std::map<std::string, std::string>> tables;
    std::set<std::pair<std::string, std::string>> reported;  // (code, key)
};

State& S() {
    static State s;
    return s;
}

bool Known(const std::string& code) {
    const auto& codes = Language::Codes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Reads a table at its first use and keeps it; a changed asset root drops them all, since their
// texts came from the old one. The returned reference lasts only until the tables are next
// dropped.
const std::map<std::string, std::string>& Table(const std::string& code) {
    State& s = S();
    if (s.root != engine::AssetPaths::root()) {
        s.tables.clear();
        s.root = engine::AssetPaths::root();
    }
    auto it = s.tables.find(code);
    if (it != s.tables.end()) return it->second;
    // The entry exists before the file is looked for, so a missing file leaves an empty table: the
    // error is logged once, and later lookups find nothing without trying the file again.
    auto& table = s.tables[code];
    const std::string file = engine::AssetPaths::Find(Str("texts/", code), {".json"});
    std::string error;
    if (file.empty())
        Log::Error(Str("texts/", code, ".json: no text table for the language \"", code, "\""));
    else if (!engine::StringTable::Read(file, table, error))
        Log::Error(Str("text table of \"", code, "\": ", error));
    return table;
}

const std::string* Find(const std::string& code, const std::string& key) {
    const auto& table = Table(code);
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

// Once per key and language: a text is asked for every time a scene shows it.
bool FirstReport(const std::string& code, const std::string& key) {
    return S().reported.insert({code, key}).second;
}

}  // namespace

const std::vector<std::string>& Language::Codes() {
    static const std::vector<std::string> codes{"en", "es", "fr", "de", "pt", "it"};
    return codes;
}

const std::string& Language::Code() {
    // A first start speaks the system's language; the choice is stored only when made.
    if (S().code.empty()) Start(engine::Locale::Preferred());
    return S().code;
}

void Language::Start(const std::string& systemLocale) {
    const std::string stored = StoredKeys::language.Read();
    if (!stored.empty() && !Known(stored))
        Log::Warning(Str("the stored language \"", stored, "\" is none the game speaks; following the system's"));
    // An empty store is not Known either and takes the system's language, without the warning
    // above. Either way the code ends up non-empty, so Code() does not call Start again until a
    // Reset.
    S().code = Known(stored) ? stored : FromLocale(systemLocale);
}

void Language::Set(const std::string& code) {
    if (!Known(code)) {
        Log::Error(Str("no language \"", code, "\": the game speaks en, es, fr, de, pt and it"));
        return;
    }
    // The code must change before Changed fires: a listener that calls Text has to get the new
    // language.
    S().code = code;
    StoredKeys::language.Write(code);
    Changed().Invoke();
}

engine::Event<>& Language::Changed() {
    static engine::Event<> changed;
    return changed;
}

std::string Language::Text(const std::string& key) {
    const std::string& code = Code();
    if (const std::string* text = Find(code, key)) return *text;
    if (code != kEnglish) {
        if (const std::string* text = Find(kEnglish, key)) {
            if (FirstReport(code, key))
                Log::Error(Str("no text \"", key, "\" in the language \"", code, "\": English shown"));
            return *text;
        }
    }
    // Recorded under English whatever the language in use, so a key missing everywhere is not
    // logged again after a switch.
    if (FirstReport(kEnglish, key)) Log::Error(Str("no text \"", key, "\" in English: the key is shown"));
    return key;
}

std::string Language::Fill(std::string pattern, const std::vector<std::pair<std::string, std::string>>& values) {
    // Pairs apply in order, so a mark inside an earlier value is filled by a later pair.
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + name + "}";
        // The search resumes behind the inserted value, so a value holding its own mark cannot
        // loop for ever. With n = "10", "{n}/{n}" becomes "10/{n}"; the search goes on from 2,
        // finds the mark at 3 and gives "10/10".
        for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size()))
            pattern.replace(at, mark.size(), value);
    }
    return pattern;
}

std::vector<std::string> Language::Keys(const std::string& code) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : Table(code)) keys.push_back(key);
    return keys;
}

std::string Language::FromLocale(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        // Stops at the first character that is no letter: "pt_BR" gives "pt", while "C.UTF-8"
        // gives "c", which is too short and ends as English.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang.size() == 2 && Known(lang) ? lang : kEnglish;
}

std::string Language::NativeName(const std::string& code) {
    static const std::map<std::string, std::string> names{{"en", "English"},   {"es", "Español"},
                                                          {"fr", "Français"},  {"de", "Deutsch"},
                                                          {"pt", "Português"}, {"it", "Italiano"}};
    auto it = names.find(code);
    return it == names.end() ? code : it->second;
}

void Language::Reset() {
    S() = State{};
}

namespace {
// A fresh world (a test's, a play's) asks its stored settings and its system again.
const bool kResetWithWorld = [] {
    engine::World::AddResetHook(&Language::Reset);
    return true;
}();
}  // namespace

}  // namespace game
