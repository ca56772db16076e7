#pragma once

#include <string>

#include "engine/core/assets.h"

namespace engine {

// What is known of a clip once it was looked for.
struct ClipInfo {
    std::string file;  // empty when no file was found
    bool playable = false;
    double length = 0;  // seconds; 0 when unknown
};

// Clips found by asset path, read once and kept until the world resets. A clip that is
// missing or not a sound is logged once, naming its asset path.
class ClipLibrary {
public:
    static const ClipInfo& Get(const std::string& assetPath);
    static const ClipInfo& Get(const AudioClip& clip) { return Get(clip.path()); }
    // Seconds the clip plays, 0 when unknown or unplayable.
    static double Length(const AudioClip& clip) { return Get(clip).length; }
    // A device that cannot decode a found file marks it, so that it is logged and skipped once.
    static void MarkUnplayable(const std::string& assetPath, const std::string& why);
    static void Clear();
};

}  // namespace engine
