#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class AudioSource;
}

namespace game {

// The sound player every scene carries on its object "Sfx". Every play reads the stored
// mute flag at the moment of the call, so muting stops only what starts afterwards.
class Sfx : public engine::Script {
    ENGINE_COMPONENT(Sfx)

public:
    engine::AudioClip buttonSound;

    void Start() override;

    void PlayButtonSound();
    // The text is only there for the callers' analytics; it changes nothing.
    void PlayButtonSound(const std::string& logEvent);

    // Once on the shared source, over whatever it already plays.
    void PlaySoundEffect(const engine::AudioClip& clip);
    // Once, after `delay` s; the mute flag counts as it was at this call.
    void PlaySoundEffect(const engine::AudioClip& clip, float delay);
    // On a new source of its own, which the caller keeps to stop it; returned silent when muted.
    engine::AudioSource* PlaySoundEffect(const engine::AudioClip& clip, bool loop);
    void PlaySoundEffect(const std::string& logEvent, const engine::AudioClip& clip);
    // On the shared source, its volume tweened linearly; a looping clip replaces the main clip
    // and plays on until stopped.
    void PlaySoundEffectFade(const engine::AudioClip& clip, float startVal, float endVal, float duration,
                             bool loop);

    void PauseSoundEffect();
    void ResumeSoundEffect();
    void StopSoundEffect();
    // The shared source and every source added to this object.
    void StopAllSoundEffect();
    // A quick dip of the shared source to silence; its volume is back to 1 afterwards.
    void FadeOutSoundEffect();
    // One of the seven cheers, at random, on a new source, in the language in use.
    void PlayVoiceOver();
    // Cheer `n` (1 to 7) in `code`'s voice, or in English where that language has no such clip.
    static std::string VoiceOverPath(int n, const std::string& code);

    // The stored mute flags (1 = muted), read now.
    static bool EffectsMuted();
    static bool MusicMuted();
    static void SetMusicMuted(bool muted);

    engine::AudioSource* source() { return Source(); }

private:
    // Taken at scene start; also on first use, for a controller that plays from its own Start.
    engine::AudioSource* Source();

    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
