#pragma once

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

// Plays through SDL_mixer, one mixer channel per voice. If the audio device cannot be
// opened it says so once and stays silent; the game runs on.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    bool opened() const;
    // Mixer channels sounding now.
    int channelsPlaying() const;

    void Start(const VoiceStart& v) override;
    void Stop(int voice) override;
    void Finish(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void PauseAll(bool paused) override;
    void Reset() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
