#pragma once

#include <functional>
#include <string>

namespace engine {

// The locale the user's system prefers ("es_ES.UTF-8", "fr-CA", "pt_BR"), which the game
// turns into its language on a first start.
class Locale {
public:
    // The one a run was started with (--locale), else the window system's first preferred
    // locale, else the first of LC_ALL, LC_MESSAGES and LANG that names a language; empty
    // when nothing does.
    static std::string Preferred();
    // Empty asks the system again.
    static void SetOverride(const std::string& locale);
    static const std::string& override();
    // The window's own question to the system; empty clears it.
    using Source = std::function<std::string()>;
    static void SetSystemSource(Source source);
    // The locale the environment names, as the C library reads it.
    static std::string FromEnvironment();
    // A locale name a run may be started with: letters, digits and "_-.@", 1 to 64 of them.
    static bool IsWellFormed(const std::string& locale);
};

}  // namespace engine
