/*
 * Turns game calls into device orders while keeping its own clock for the voices of a source. Play
 * and PlayOneShot both end in StartVoice, which appends a Voice, and Follow later drops the ones
 * that ran out and passes on volume changes. A position is stored as a playhead plus the unscaled
 * time since lastUpdate, so Catch has to run before paused_ flips. Audio::Track hears when the
 * source gains a voice and when its last one goes.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/sound_log.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/type_info.h"

namespace engine {

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Base<Component>();
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}
ENGINE_REGISTER(AudioSource)

namespace {
long& LastSource() {
    static long id = 0;
    return id;
}
}  // namespace

// Incremented before use, so the first source gets id 1.
AudioSource::AudioSource() : id_(++LastSource()) {}

AudioSource::~AudioSource() {
    // Normally silenced by OnDisable already; a source torn down without it must not linger.
    if (!voices_.empty()) StopVoices(false);
    // Repeated even if StopVoices has just done it, so that untracking does not depend on there
    // having been voices.
    Audio::Track(this, false);
}

void AudioSource::OnEnable() {
    // Play refuses a source that is not live, so isActiveAndEnabled must already be true when this
    // hook runs.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    StopVoices(false);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(Str("\"", gameObject()->Path(), "\": AudioSource is not active; \"", clip.path(),
                         "\" not played"));
        return;
    }
    StopVoices(true);
    // Comes before StartVoice, which copies paused_ into the order: the new clip would otherwise
    // start held. One-shots that were held resume here too.
    if (paused_) UnPause();
    StartVoice(clip, false, 1);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.empty()) {
        Log::Error(Str("\"", gameObject()->Path(), "\": PlayOneShot with no clip"));
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(Str("\"", gameObject()->Path(), "\": AudioSource is not active; \"", oneShot.path(),
                         "\" not played"));
        return;
    }
    // On a paused source the one-shot is accepted but starts held at playhead 0, until UnPause or
    // Play releases it.
    StartVoice(oneShot, true, volumeScale);
}

void AudioSource::Stop() {
    StopVoices(false);
}

void AudioSource::Pause() {
    if (paused_) return;
    // Banks the time played so far, because PlayheadNow ignores elapsed time once paused_ is set.
    // A voice started at 10 s and paused at 12.5 s is stored at playhead 2.5.
    Catch();
    paused_ = true;
    for (const Voice& v : voices_) Audio::device().SetPaused(v.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Still paused here, so playheads stay put and only lastUpdate moves to now. Without it the
    // length of the pause would count as time played.
    Catch();
    paused_ = false;
    for (const Voice& v : voices_) Audio::device().SetPaused(v.id, false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    for (const Voice& v : voices_)
        if (!v.oneShot) return !Ended(v);
    return false;
}

void AudioSource::StartVoice(const AudioClip& c, bool oneShot, float scale) {
    SoundLog::Record(c.path());
    const ClipInfo& info = ClipLibrary::Get(c);
    // No voice is made for an unplayable clip, so after Play isPlaying() reads false.
    if (!info.playable) return;
    Voice v;
    v.id = Audio::NextVoice();
    v.oneShot = oneShot;
    // One-shots never loop, even on a looping source.
    v.loop = !oneShot && loop;
    v.scale = std::clamp(scale, 0.0f, 1.0f);
    v.length = info.length;
    v.lastUpdate = Time::unscaledTimeExact();
    // Remembered so that Follow sends a volume only when it differs from the last one sent.
    v.sentVolume = VolumeFor(v);

    VoiceStart start;
    start.voice = v.id;
    start.source = id_;
    start.clip = c.path();
    start.file = info.file;
    start.oneShot = oneShot;
    start.loop = v.loop;
    start.volume = v.sentVolume;
    start.paused = paused_;
    // Recorded before the device hears of it, so a device that calls back finds the voice in
    // place.
    voices_.push_back(v);
    Audio::Track(this, true);
    Audio::device().Start(start);
}

void AudioSource::StopVoices(bool mainOnly) {
    // Take them out first: a device that calls back finds the source already quiet.
    std::vector<Voice> gone;
    // Voices to keep move to the front in their old order. With mainOnly false the test fails for
    // all of them and the whole list goes.
    auto keep = std::stable_partition(voices_.begin(), voices_.end(),
                                      [&](const Voice& v) { return mainOnly && v.oneShot; });
    gone.assign(keep, voices_.end());
    voices_.erase(keep, voices_.end());
    if (voices_.empty()) Audio::Track(this, false);
    for (const Voice& v : gone) Audio::device().Stop(v.id);
}

float AudioSource::VolumeFor(const Voice& v) const {
    if (mute) return 0;
    // Both factors lie in 0..1, so the product does too: volume 1.5 with scale 0.5 gives 0.5.
    return std::clamp(volume, 0.0f, 1.0f) * v.scale;
}

bool AudioSource::Held() const {
    return paused_ || Audio::paused();
}

double AudioSource::PlayheadNow(const Voice& v) const {
    if (Held()) return v.playhead;
    return v.playhead + (Time::unscaledTimeExact() - v.lastUpdate);
}

bool AudioSource::Ended(const Voice& v) const {
    // A playhead exactly at the length counts as ended.
    return !v.loop && v.length > 0 && PlayheadNow(v) >= v.length;
}

void AudioSource::Catch() {
    const double now = Time::unscaledTimeExact();
    for (Voice& v : voices_) {
        // PlayheadNow reads the old lastUpdate, so the playhead must be written first.
        v.playhead = PlayheadNow(v);
        v.lastUpdate = now;
    }
}

void AudioSource::Follow() {
    std::vector<int> finished;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (Ended(*it)) {
            // Ids are gathered and reported after the loop, when voices_ is no longer being
            // walked.
            finished.push_back(it->id);
            it = voices_.erase(it);
            continue;
        }
        float want = VolumeFor(*it);
        // An exact comparison is enough, since sentVolume came from the same calculation.
        if (want != it->sentVolume) {
            it->sentVolume = want;
            Audio::device().SetVolume(it->id, want);
        }
        ++it;
    }
    if (voices_.empty()) Audio::Track(this, false);
    for (int id : finished) Audio::device().Finish(id);
}

}  // namespace engine
