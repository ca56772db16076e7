#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace game {

// The language the game speaks and writes in, and its words: one table per language under
// the asset root ("texts/<code>.json"), looked up by key.
class Language {
public:
    // en, es, fr, de, pt, it.
    static const std::vector<std::string>& Codes();
    // The language in use: the stored choice, else what Start chose, else English.
    static const std::string& Code();
    // At start: the stored choice when there is one, else the one `systemLocale` speaks
    // (not stored, so a later change of the system's language is followed too).
    static void Start(const std::string& systemLocale);
    // Uses `code` and stores it as the player's choice; every text and voice follows at once.
    // An unknown code is an error naming it, and nothing changes.
    static void Set(const std::string& code);
    static engine::Event<>& Changed();

    // The text for `key` in the language in use; English where that language lacks it, and
    // the key itself where English lacks it too, each reported once with an error.
    static std::string Text(const std::string& key);
    // `pattern` with each "{name}" replaced by its value.
    static std::string Fill(std::string pattern, const std::vector<std::pair<std::string, std::string>>& values);
    // Every key of a language's table, in order ("en" for what the others must match).
    static std::vector<std::string> Keys(const std::string& code);

    // "es_ES.UTF-8", "fr-CA", "pt_BR" -> the code; "en" for any other or none.
    static std::string FromLocale(const std::string& locale);
    // The language's own name for itself, never translated.
    static std::string NativeName(const std::string& code);

    // Forgets the tables read, what was reported and the language in use.
    static void Reset();
};

}  // namespace game
