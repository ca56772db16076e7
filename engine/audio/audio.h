#pragma once

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

class AudioSource;

// The one audio output: which device plays, and pausing everything at once (a dialog,
// the application going to the background). Headless runs keep the null device.
class Audio {
public:
    // Sounds playing on the old device are dropped; their sources stop.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice& device();

    // New sounds started while paused wait, held, for the resume.
    static void PauseAll(bool paused);
    static bool paused();

    // A process-unique id for a new voice.
    static int NextVoice();

    // Run by the frame: volumes follow their sources, clips past their end let go.
    static void FollowAll();

private:
    friend class AudioSource;
    // Sources with something playing, for the frame's follow-up and for pausing.
    static void Track(AudioSource* source, bool playing);
};

}  // namespace engine
