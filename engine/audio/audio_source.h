#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace engine {

// Plays clips from an object: one main clip (Play, Stop, Pause, isPlaying) and any number of
// one-shots laid over it. Every start is written to the SoundLog, muted or not, even when
// the clip cannot be played. Disabling the source, or deactivating or destroying its object,
// silences it. Sound runs on unscaled time: a time scale of 0 does not hold it.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

public:
    AudioClip clip;
    float volume = 1;          // 0..1; followed by whatever plays, once a frame
    bool loop = false;         // taken when the main clip starts
    bool playOnAwake = false;  // plays the main clip whenever the source comes on
    bool mute = false;         // plays on at volume 0

    AudioSource();
    ~AudioSource() override;

    // Restarts the main clip from its beginning and lifts a pause.
    void Play();
    // Overlaps the main clip and other one-shots; its volume is the source's times `volumeScale`.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds and releases everything the source plays.
    void Pause();
    void UnPause();

    // The main clip is sounding: started, not paused, not stopped, and, unless it loops,
    // not yet past its length (a clip whose length is unknown plays until stopped). A pause
    // of all output holds it without ending it: it still reads as playing.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    long sourceId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    struct Voice {
        int id = 0;
        bool oneShot = false;
        bool loop = false;
        float scale = 1;
        double length = 0;  // 0: unknown, ends only when stopped
        double playhead = 0;
        double lastUpdate = 0;
        float sentVolume = 0;
    };

    void StartVoice(const AudioClip& c, bool oneShot, float scale);
    void StopVoices(bool mainOnly);
    float VolumeFor(const Voice& v) const;
    bool Held() const;
    double PlayheadNow(const Voice& v) const;
    bool Ended(const Voice& v) const;
    // Once a frame: volumes follow the source, clips past their end let go.
    void Follow();
    // Brings playheads up to now before a pause changes.
    void Catch();

    long id_;
    bool paused_ = false;
    std::vector<Voice> voices_;
};

}  // namespace engine
