#include "engine/platform/locale.h"

#include <cstdlib>

namespace engine {

namespace {

struct State {
    std::string override;
    Locale::Source source;
};

State& S() {
    static State s;
    return s;
}

// "C" and "POSIX" are the C library's defaults, which say nothing about the user's language.
bool NamesLanguage(const char* value) {
    if (!value || !*value) return false;
    const std::string v = value;
    return v != "C" && v != "POSIX" && v.rfind("C.", 0) != 0;
}

}  // namespace

std::string Locale::Preferred() {
    if (!S().override.empty()) return S().override;
    if (S().source) {
        std::string system = S().source();
        if (!system.empty()) return system;
    }
    return FromEnvironment();
}

void Locale::SetOverride(const std::string& locale) {
    S().override = locale;
}

const std::string& Locale::override() {
    return S().override;
}

void Locale::SetSystemSource(Source source) {
    S().source = std::move(source);
}

std::string Locale::FromEnvironment() {
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, as for every program; a variable set
    // to "C" still wins, so a user who asked for no language gets none.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        return NamesLanguage(value) ? std::string(value) : std::string();
    }
    return {};
}

bool Locale::IsWellFormed(const std::string& locale) {
    if (locale.empty() || locale.size() > 64) return false;
    for (char c : locale) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == '@';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
