#include "engine/audio/sound_log.h"

namespace engine {

namespace {

// A check reads the clips since its own mark, a few seconds back at most; a game that runs
// for hours must not keep every click it ever made.
constexpr size_t kKeep = 1024;

struct Kept {
    std::vector<std::string> clips;  // the newest clips; clips[0] was clip number `dropped`
    size_t dropped = 0;
};

Kept& K() {
    static Kept k;
    return k;
}

}  // namespace

void SoundLog::Record(const std::string& clipPath) {
    Kept& k = K();
    // Trimmed in halves, so recording stays cheap.
    if (k.clips.size() >= 2 * kKeep) {
        const size_t drop = k.clips.size() - kKeep;
        k.clips.erase(k.clips.begin(), k.clips.begin() + static_cast<long>(drop));
        k.dropped += drop;
    }
    k.clips.push_back(clipPath);
}

const std::vector<std::string>& SoundLog::started() {
    return K().clips;
}

std::vector<std::string> SoundLog::Since(size_t mark) {
    const Kept& k = K();
    const size_t from = mark > k.dropped ? mark - k.dropped : 0;
    if (from >= k.clips.size()) return {};
    return {k.clips.begin() + static_cast<long>(from), k.clips.end()};
}

size_t SoundLog::count() {
    return K().dropped + K().clips.size();
}

void SoundLog::Reset() {
    K().clips.clear();
    K().dropped = 0;
}

size_t SoundLog::kept() {
    return kKeep;
}

bool SoundLog::Matches(const std::string& clipPath, const std::string& clip) {
    if (clipPath == clip) return true;
    return clipPath.size() > clip.size() &&
           clipPath.compare(clipPath.size() - clip.size(), clip.size(), clip) == 0 &&
           clipPath[clipPath.size() - clip.size() - 1] == '/';
}

}  // namespace engine
