/*
 * Plays sound effects and spoken cheers, obeying the mute flag in StoredKeys. Most effects share
 * one AudioSource, found or added by Source(); the overload with a loop flag and the voice-overs
 * add a source of their own to the same object. Pausing, fading and StopSoundEffect therefore work
 * on the shared one, while StopAllSoundEffect stops the added ones too. The flag is checked when a
 * sound is asked for, so setting it does not silence one already playing.
 */
#include "game/frame/sfx.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/resources.h"
#include "engine/tween/tween.h"
#include "game/frame/language.h"
#include "game/frame/stored_keys.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;

namespace {
// Clip 3 is "Sounds/Voice overs/3" in English and "Sounds/Voice overs/de/3" for the code "de".
constexpr const char* kVoiceOvers = "Sounds/Voice overs/";
// English's clips stand at the top, the others' under their language code.
constexpr const char* kEnglish = "en";
constexpr int kVoiceOverCount = 7;
constexpr float kFadeOutTime = 0.15f;
}  // namespace

void Sfx::Describe(engine::TypeInfo<Sfx>& t) {
    t.Base<engine::Script>();
    t.Field("buttonSound", &Sfx::buttonSound);
    // The cast picks the version without parameters, as the name alone fits two overloads.
    t.Method("PlayButtonSound", static_cast<void (Sfx::*)()>(&Sfx::PlayButtonSound));
    t.Method("PauseSoundEffect", &Sfx::PauseSoundEffect);
    t.Method("ResumeSoundEffect", &Sfx::ResumeSoundEffect);
    t.Method("StopSoundEffect", &Sfx::StopSoundEffect);
    t.Method("StopAllSoundEffect", &Sfx::StopAllSoundEffect);
    t.Method("FadeOutSoundEffect", &Sfx::FadeOutSoundEffect);
    t.Method("PlayVoiceOver", &Sfx::PlayVoiceOver);
}
ENGINE_REGISTER(Sfx)

bool Sfx::EffectsMuted() {
    return StoredKeys::sfx.Read() != 0;
}

bool Sfx::MusicMuted() {
    return StoredKeys::mfx.Read() != 0;
}

void Sfx::SetMusicMuted(bool muted) {
    StoredKeys::mfx.Write(muted ? 1 : 0);
}

void Sfx::Start() {
    Source();
}

// Looked up on first need, so a sound asked for before Start has run still finds a source.
AudioSource* Sfx::Source() {
    if (!audioSource) {
        AudioSource* s = gameObject()->GetComponent<AudioSource>();
        audioSource = s ? s : gameObject()->AddComponent<AudioSource>();
    }
    return audioSource.get();
}

void Sfx::PlayButtonSound() {
    PlaySoundEffect(buttonSound);
}

void Sfx::PlayButtonSound(const std::string&) {
    PlayButtonSound();
}

void Sfx::PlaySoundEffect(const AudioClip& clip) {
    if (EffectsMuted()) return;
    Source()->PlayOneShot(clip);
}

// The mute flag is read now, not after the delay. The source may be gone by the time the call
// fires, hence the Ref.
void Sfx::PlaySoundEffect(const AudioClip& clip, float delay) {
    if (EffectsMuted()) return;
    engine::Ref<AudioSource> src = Source();
    engine::Tween::DelayedCall(gameObject(), delay, [src, clip] {
        if (src) src->PlayOneShot(clip);
    });
}

// Returns a source even when muted, then without a clip or playback, so the caller can use the
// result without a mute check of its own.
AudioSource* Sfx::PlaySoundEffect(const AudioClip& clip, bool loop) {
    auto* src = gameObject()->AddComponent<AudioSource>();
    if (EffectsMuted()) return src;
    src->clip = clip;
    src->loop = loop;
    src->Play();
    return src;
}

void Sfx::PlaySoundEffect(const std::string&, const AudioClip& clip) {
    PlaySoundEffect(clip);
}

// Fades the shared source, so other effects on it follow the same volume, which is left at endVal
// when the fade ends.
void Sfx::PlaySoundEffectFade(const AudioClip& clip, float startVal, float endVal, float duration,
                              bool loop) {
    if (EffectsMuted()) return;
    AudioSource* src = Source();
    src->volume = startVal;
    if (loop) {
        src->loop = true;
        src->clip = clip;
        src->Play();
    } else {
        src->PlayOneShot(clip);
    }
    engine::Ref<AudioSource> ref = src;
    engine::Tween::Value(gameObject(), startVal, endVal, duration).OnUpdate([ref](float v) {
        if (ref) ref->volume = v;
    });
}

void Sfx::PauseSoundEffect() {
    Source()->Pause();
}

void Sfx::ResumeSoundEffect() {
    Source()->UnPause();
}

void Sfx::StopSoundEffect() {
    Source()->Stop();
}

void Sfx::StopAllSoundEffect() {
    for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) s->Stop();
}

void Sfx::FadeOutSoundEffect() {
    engine::Ref<AudioSource> ref = Source();
    engine::Tween::Value(gameObject(), 1.0f, 0.0f, kFadeOutTime)
        .OnUpdate([ref](float v) {
            if (ref) ref->volume = v;
        })
        .OnComplete([ref] {
            // Back to full, since later effects share this source and would otherwise be silent.
            if (ref) ref->volume = 1;
        });
}

// The English path is returned unchecked, so PlayVoiceOver looks again before it plays.
std::string Sfx::VoiceOverPath(int n, const std::string& code) {
    const std::string english = engine::Str(kVoiceOvers, n);
    if (code.empty() || code == kEnglish) return english;
    std::string path = engine::Str(kVoiceOvers, code, "/", n);
    if (engine::Resources::Exists(path)) return path;
    // A cheer the child understands less is still better than silence.
    engine::Log::Warning(engine::Str("no voice-over \"", path, "\"; the English one plays"));
    return english;
}

void Sfx::PlayVoiceOver() {
    if (EffectsMuted()) return;
    // The upper bound is left out of the draw, so the + 1 makes clip 7 reachable: n runs from 1 to
    // 7.
    int n = engine::Random::Range(1, kVoiceOverCount + 1);
    std::string path = VoiceOverPath(n, Language::Code());
    if (!engine::Resources::Exists(path)) {
        engine::Log::Error(engine::Str("Sfx on \"", gameObject()->Path(),
                                       "\": no voice-over clip at resource path \"", path, "\""));
        return;
    }
    auto* src = gameObject()->AddComponent<AudioSource>();
    src->PlayOneShot(engine::Resources::Clip(path));
}

}  // namespace game
