/*
 * Gives the audio tests a fresh world, the fixture clips and a null device whose events they can
 * compare as text. SetUp installs these, Advance moves the world on frame by frame, and Events
 * turns what the device recorded into lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sound_log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"

namespace audio_test {

inline const std::string kFixtures = PLATTERLY_TEST_DIR "/engine/audio/fixtures";
constexpr double kFrame = 1.0 / 60;

// A fresh world whose clips come from the fixtures, heard by a null device the test reads.
class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = engine::AssetPaths::root();
        engine::AssetPaths::SetRoot(kFixtures);
        auto device = std::make_unique<engine::NullAudioDevice>();
        // Audio owns the device; this pointer only looks at it and is good until the device is
        // replaced.
        null_ = device.get();
        engine::Audio::SetDevice(std::move(device));
        engine::World::Reset();
        engine::SoundLog::Reset();
    }
    void TearDown() override {
        // The world goes first, while its sources still have a device to stop on.
        engine::World::Reset();
        engine::Audio::SetDevice(nullptr);
        engine::AssetPaths::SetRoot(oldRoot_);
    }

    static void Advance(double seconds) {
        // Rounds to whole frames: 0.12 s is 7.2 frames, so 7 steps.
        for (long n = std::lround(seconds / kFrame); n > 0; --n) engine::World::Step(kFrame);
    }

    // "Start chime main loop", one line per event, to compare whole sequences.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : null_->events()) out.push_back(Line(e));
        return out;
    }
    static std::string Line(const engine::AudioEvent& e) {
        // Indexed by the event's kind, so the order must match AudioEvent::Kind.
        static const char* kinds[] = {"Start", "Stop", "Finish", "Pause", "Resume", "PauseAll", "ResumeAll"};
        std::string s = kinds[static_cast<int>(e.kind)];
        // Voice 0 marks events for the whole device, which have no clip.
        if (e.voice == 0) return s;
        return s + " " + e.clip + (e.oneShot ? " one-shot" : " main") + (e.loop ? " loop" : "");
    }

    engine::NullAudioDevice* null_ = nullptr;

private:
    std::string oldRoot_;
};

}  // namespace audio_test
