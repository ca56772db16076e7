#pragma once

#include <string>
#include <vector>

namespace engine {

// Every clip that started playing, in order, muted or not heard included: what plays and
// tests check ("sound bounce"). Audio sources record here whatever device plays them.
// Only the newest clips are kept (at least kept() of them); count() counts every clip.
class SoundLog {
public:
    static void Record(const std::string& clipPath);
    // The clips still kept, oldest first.
    static const std::vector<std::string>& started();
    // Clips started from number `mark` on (of those still kept); a check keeps its own mark.
    static std::vector<std::string> Since(size_t mark);
    static size_t count();
    static size_t kept();
    static void Reset();
    // True when `clipPath` is `clip` or ends with "/" + clip.
    static bool Matches(const std::string& clipPath, const std::string& clip);
};

}  // namespace engine
