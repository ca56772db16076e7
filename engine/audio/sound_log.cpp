#include "engine/audio/sound_log.h"

namespace engine {

namespace {
std::vector<std::string>& Started() {
    static std::vector<std::string> s;
    return s;
}
}  // namespace

void SoundLog::Record(const std::string& clipPath) {
    Started().push_back(clipPath);
}
const std::vector<std::string>& SoundLog::started() {
    return Started();
}

std::vector<std::string> SoundLog::Since(size_t mark) {
    const auto& all = Started();
    if (mark >= all.size()) return {};
    return {all.begin() + static_cast<long>(mark), all.end()};
}

size_t SoundLog::count() {
    return Started().size();
}
void SoundLog::Reset() {
    Started().clear();
}

bool SoundLog::Matches(const std::string& clipPath, const std::string& clip) {
    if (clipPath == clip) return true;
    return clipPath.size() > clip.size() &&
           clipPath.compare(clipPath.size() - clip.size(), clip.size(), clip) == 0 &&
           clipPath[clipPath.size() - clip.size() - 1] == '/';
}

}  // namespace engine
