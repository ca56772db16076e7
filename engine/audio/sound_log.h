#pragma once

#include <string>
#include <vector>

namespace engine {

// Every clip that started playing, in order, muted or not heard included: what plays and
// tests check ("sound bounce"). Audio sources record here whatever device plays them.
class SoundLog {
public:
    static void Record(const std::string& clipPath);
    static const std::vector<std::string>& started();
    // Clips started from index `mark` on; a check keeps its own mark.
    static std::vector<std::string> Since(size_t mark);
    static size_t count();
    static void Reset();
    // True when `clipPath` is `clip` or ends with "/" + clip.
    static bool Matches(const std::string& clipPath, const std::string& clip);
};

}  // namespace engine
