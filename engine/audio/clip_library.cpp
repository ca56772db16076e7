/*
 * Finds a clip's file and length on the first request and keeps the answer in one map shared by
 * the process. Failures are kept as well, which is why a missing clip is searched for and logged
 * once until Clear.
 */
#include "engine/audio/clip_library.h"

#include <unordered_map>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"

namespace engine {

namespace {
std::unordered_map<std::string, ClipInfo>& Cache() {
    static std::unordered_map<std::string, ClipInfo> c;
    return c;
}
}  // namespace

const ClipInfo& ClipLibrary::Get(const std::string& assetPath) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    ClipInfo info;
    info.file = AssetPaths::Find(assetPath, {".ogg", ".wav"});
    if (info.file.empty()) {
        Log::Error(Str("audio clip \"", assetPath, "\": no .ogg or .wav file under ", AssetPaths::root()));
    } else {
        std::string why;
        info.playable = SoundFile::ReadLength(info.file, info.length, why);
        if (!info.playable) Log::Error(Str("audio clip \"", assetPath, "\": ", info.file, " is ", why));
    }
    // The reference survives later insertions, as unordered_map does not move its elements, but
    // not Clear.
    return cache.emplace(assetPath, std::move(info)).first->second;
}

void ClipLibrary::MarkUnplayable(const std::string& assetPath, const std::string& why) {
    // A path never looked up gets a default, unplayable entry here, so the call returns below
    // without logging.
    ClipInfo& info = Cache()[assetPath];
    if (!info.playable) return;
    info.playable = false;
    info.length = 0;
    Log::Error(Str("audio clip \"", assetPath, "\": ", info.file, " cannot be decoded: ", why));
}

void ClipLibrary::Clear() {
    Cache().clear();
}

}  // namespace engine
