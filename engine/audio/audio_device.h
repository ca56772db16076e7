#pragma once

#include <string>

namespace engine {

// One sound asked of a device: a clip on a source, the source's main clip or a one-shot.
struct VoiceStart {
    int voice = 0;     // chosen by the caller, unique for the process
    long source = 0;   // AudioSource::sourceId()
    std::string clip;  // asset path, "sounds/bounce"
    std::string file;  // the file found for it
    bool oneShot = false;
    bool loop = false;
    float volume = 1;     // source volume x one-shot scale, 0 when muted
    bool paused = false;  // its source is paused; a pause of everything comes by PauseAll
};

// What makes sound. Audio sources keep the clock and the state of every voice; a device
// only follows orders, so that a silent device and a loud one behave the same to the game.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual void Start(const VoiceStart& v) = 0;
    // Cut short by the game.
    virtual void Stop(int voice) = 0;
    // Reached its end on the game's clock.
    virtual void Finish(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // The voice's own source paused or resumed.
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void PauseAll(bool paused) = 0;
    // The world was reset: every voice is gone, decoded clips may go.
    virtual void Reset() = 0;
};

}  // namespace engine
