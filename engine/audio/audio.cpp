#include "engine/audio/audio.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct AudioState {
    std::unique_ptr<AudioDevice> device;
    bool paused = false;
    int lastVoice = 0;
    std::vector<AudioSource*> playing;
};

// Never destroyed: sources torn down at exit may still ask for it.
AudioState& S() {
    static auto* s = new AudioState;
    return *s;
}

}  // namespace

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Stopping a source untracks it, so walk a copy.
    for (AudioSource* source : std::vector<AudioSource*>(S().playing)) source->Stop();
    S().device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    if (S().paused) S().device->PauseAll(true);
}

AudioDevice& Audio::device() {
    if (!S().device) S().device = std::make_unique<NullAudioDevice>();
    return *S().device;
}

void Audio::PauseAll(bool paused) {
    if (S().paused == paused) return;
    for (AudioSource* source : S().playing) source->Catch();
    S().paused = paused;
    device().PauseAll(paused);
}

bool Audio::paused() {
    return S().paused;
}

int Audio::NextVoice() {
    return ++S().lastVoice;
}

void Audio::Track(AudioSource* source, bool playing) {
    auto& list = S().playing;
    auto it = std::find(list.begin(), list.end(), source);
    if (playing && it == list.end()) list.push_back(source);
    if (!playing && it != list.end()) list.erase(it);
}

void Audio::FollowAll() {
    for (AudioSource* source : std::vector<AudioSource*>(S().playing)) source->Follow();
}

namespace {
// After the tweens and LateUpdate, so a volume set this frame is heard this frame.
const bool hooked = [] {
    World::AddPhaseHook(FramePhase::EndOfFrame, [] { Audio::FollowAll(); });
    World::AddResetHook([] {
        S().playing.clear();
        S().paused = false;
        ClipLibrary::Clear();
        Audio::device().Reset();
    });
    return true;
}();
}  // namespace

}  // namespace engine
