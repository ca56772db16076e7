/*
 * Keeps a table of live voices and logs their starts, ends and pause changes as events stamped
 * with unscaled time. Note copies a voice's details from that table, so the entry must exist when
 * its event is written. Stops, pauses and volumes for voices not in the table are ignored.
 */
#include "engine/audio/null_audio_device.h"

#include "engine/core/time.h"

namespace engine {

void NullAudioDevice::Note(AudioEvent::Kind kind, int voice) {
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.time = Time::unscaledTimeExact();
    if (auto it = voices_.find(voice); it != voices_.end()) {
        e.source = it->second.source;
        e.clip = it->second.clip;
        e.oneShot = it->second.oneShot;
        e.loop = it->second.loop;
    }
    events_.Push(std::move(e));
}

void NullAudioDevice::Start(const VoiceStart& v) {
    voices_[v.voice] = Voice{v.source, v.clip, v.oneShot, v.loop, v.volume, v.paused};
    Note(AudioEvent::Kind::Start, v.voice);
}

void NullAudioDevice::Stop(int voice) {
    if (!voices_.count(voice)) return;
    // Noted before the erase, or the event would lose its source and clip.
    Note(AudioEvent::Kind::Stop, voice);
    voices_.erase(voice);
}

void NullAudioDevice::Finish(int voice) {
    if (!voices_.count(voice)) return;
    Note(AudioEvent::Kind::Finish, voice);
    voices_.erase(voice);
}

void NullAudioDevice::SetVolume(int voice, float volume) {
    // Updates the table without leaving an event.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioDevice::SetPaused(int voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    Note(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, voice);
}

void NullAudioDevice::PauseAll(bool paused) {
    if (allPaused_ == paused) return;
    // Each voice's own paused flag is untouched, so one paused by its source stays so after
    // ResumeAll.
    allPaused_ = paused;
    Note(paused ? AudioEvent::Kind::PauseAll : AudioEvent::Kind::ResumeAll, 0);
}

void NullAudioDevice::Reset() {
    events_.Clear();
    voices_.clear();
    allPaused_ = false;
}

}  // namespace engine
