#pragma once

#include <string>
#include <vector>

namespace engine {

// The game's settings that are not the player's: the addresses it opens and asks, the
// opener program. Kept in config.json under the asset root, read once per root.
class Config {
public:
    // A missing key is an error naming the key and the file, and reads as empty; so is a
    // key that holds a list. Numbers and true/false read as their text. A key the game does
    // not read, or one given twice, is a warning naming it and the file when the file is read.
    static std::string Get(const std::string& key);
    static bool Has(const std::string& key);
    // true or false; a missing key reads as `fallback`, and so does any other value, which
    // is an error naming the key and the file.
    static bool GetFlag(const std::string& key, bool fallback);
    // A string reads as a list of one.
    static std::vector<std::string> GetList(const std::string& key);
    // "FILE: setting \"KEY\": " for the setting that holds `value` ("moreGames[1]" for an entry
    // of a list), to lead an error about that value, such as an address that cannot be opened;
    // empty when no setting holds it.
    static std::string Origin(const std::string& value);
    static std::string FilePath();
    // Forgets what was read; the next call reads the file again.
    static void Reload();
};

}  // namespace engine
