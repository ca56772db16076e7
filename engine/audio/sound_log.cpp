/*
 * Forwards to one process-wide log of clip paths, built the first time it is used.
 */
#include "engine/audio/sound_log.h"

#include "engine/core/recent_log.h"

namespace engine {

namespace {

RecentLog<std::string>& K() {
    static RecentLog<std::string> k(1024);
    return k;
}

}  // namespace

void SoundLog::Record(const std::string& clipPath) {
    K().Push(clipPath);
}

const std::vector<std::string>& SoundLog::started() {
    return K().items();
}

std::vector<std::string> SoundLog::Since(size_t mark) {
    return K().Since(mark);
}

size_t SoundLog::count() {
    return K().count();
}

void SoundLog::Reset() {
    K().Clear();
}

size_t SoundLog::kept() {
    return K().keep();
}

bool SoundLog::Matches(const std::string& clipPath, const std::string& clip) {
    if (clipPath == clip) return true;
    // The strict size test keeps the slash's index from wrapping below zero. "sounds/bounce"
    // matches "bounce": 13 - 6 - 1 = 6, the slash; "sounds/rebounce" has an 'e' there and fails.
    return clipPath.size() > clip.size() &&
           clipPath.compare(clipPath.size() - clip.size(), clip.size(), clip) == 0 &&
           clipPath[clipPath.size() - clip.size() - 1] == '/';
}

}  // namespace engine
