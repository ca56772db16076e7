#pragma once

#include <string>

#include "engine/platform/prefs.h"

namespace game {

// A stored int setting and the value it reads as until something is written.
struct IntKey {
    const char* name;
    int defaultValue;

    int Read() const { return engine::Prefs::GetInt(name, defaultValue); }
    void Write(int value) const { engine::Prefs::SetInt(name, value); }
};

struct StringKey {
    const char* name;
    const char* defaultValue;

    std::string Read() const { return engine::Prefs::GetString(name, defaultValue); }
    void Write(const std::string& value) const { engine::Prefs::SetString(name, value); }
};

// Every key the game stores; no other key is written.
namespace StoredKeys {
inline constexpr IntKey sfx{"Sfx", 0};                        // 1: sound effects muted
inline constexpr IntKey mfx{"Mfx", 0};                        // 1: music muted
inline constexpr IntKey rateCount{"Rate Count", 0};           // visits to the table
inline constexpr IntKey isFromGamePlay{"isFromGamePlay", 0};  // 1: the player has been at the table this run
inline constexpr IntKey ppAccepted{"PP Accepted", 0};         // 1: the privacy notice was accepted
// The dish variant carried through stations several dishes share.
inline constexpr StringKey scene{"Scene", ""};
inline constexpr StringKey noodles{"Noodles", ""};
// The language the player chose; empty: the system's.
inline constexpr StringKey language{"Language", ""};
}  // namespace StoredKeys

// The values the two variant keys take.
namespace SceneVariants {
inline constexpr const char* kDumplings = "Dumplings";
inline constexpr const char* kRolls = "Rolls";
inline constexpr const char* kRice = "Rice";
inline constexpr const char* kChicken = "Chicken";
}  // namespace SceneVariants

namespace NoodlesVariants {
inline constexpr const char* kEgg = "Egg";    // noodles
inline constexpr const char* kSoup = "Soup";  // soup noodles
inline constexpr const char* kNone = "";      // plain soup
}  // namespace NoodlesVariants

}  // namespace game
