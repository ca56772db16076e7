#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/recent_log.h"

namespace engine {

// What a null device saw.
struct AudioEvent {
    enum class Kind { Start, Stop, Finish, Pause, Resume, PauseAll, ResumeAll };
    Kind kind = Kind::Start;
    int voice = 0;  // 0 for PauseAll and ResumeAll
    long source = 0;
    std::string clip;
    bool oneShot = false;
    bool loop = false;
    double time = 0;  // Time::unscaledTimeExact(): sound does not follow the time scale
};

// Plays nothing and writes down every order, for headless runs and tests. Only the newest
// orders are kept (at least kept() of them): a headless game may run for hours.
class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        long source = 0;
        std::string clip;
        bool oneShot = false;
        bool loop = false;
        float volume = 1;
        bool paused = false;
    };

    void Start(const VoiceStart& v) override;
    void Stop(int voice) override;
    void Finish(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void PauseAll(bool paused) override;
    void Reset() override;

    // The orders still kept, oldest first; eventCount() counts every one since the reset.
    const std::vector<AudioEvent>& events() const { return events_.items(); }
    size_t eventCount() const { return events_.count(); }
    size_t kept() const { return events_.keep(); }
    void ClearEvents() { events_.Clear(); }
    // Voices sounding now (or held by a pause), by voice id.
    const std::map<int, Voice>& voices() const { return voices_; }
    bool allPaused() const { return allPaused_; }

private:
    void Note(AudioEvent::Kind kind, int voice);

    RecentLog<AudioEvent> events_{1024};
    std::map<int, Voice> voices_;
    bool allPaused_ = false;
};

}  // namespace engine
