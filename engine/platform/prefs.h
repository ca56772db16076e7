#pragma once

#include <string>

namespace engine {

// Stored settings: ints, floats and strings by key, kept in one JSON file ("prefs.json")
// in a folder of the user's. Every change is written through at once, atomically, so a
// game closed at any moment keeps either the old or the new settings.
class Prefs {
public:
    // $XDG_DATA_HOME/platterly, else ~/.local/share/platterly.
    static std::string DefaultFolder();

    // Reads the store kept in `folder` (created when missing) and removes temporary files of
    // writes that never finished. A file that cannot be read, or is far larger than settings
    // ever are, is moved aside, reported once in the log, and the store starts empty; a file
    // with only some unreadable keys is moved aside too, and its good keys are kept.
    static void Open(const std::string& folder);

    // While one lives, changes are kept in memory and written once, together, when the last
    // one ends: several keys changed at one moment cost one write, and land all or none.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static void Close();
    static std::string FilePath();

    // A key that is missing or holds another type reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    // The stored value as text and its kind ('i', 'f' or 's'); false when the key is missing.
    static bool ReadAsText(const std::string& key, std::string& text, char& kind);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace engine
