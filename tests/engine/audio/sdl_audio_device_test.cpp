/*
 * Runs audio sources against the real SDL mixer and counts its busy channels, since there is no
 * sound to listen to. The fixture swaps its device in after the base SetUp, and the tests then
 * drive sources as a game would. The last test builds a device by itself, to see what it does when
 * the driver cannot be opened.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// The real mixer on SDL's silent driver: it mixes at wall-clock pace into nowhere.
class SdlAudioTest : public audio_test::AudioTest {
protected:
    // The driver must be chosen before the device is built, because SDL reads the variable when it
    // opens audio. Tests here read sdl_, since null_ belongs to the device being replaced.
    void SetUp() override {
        AudioTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto device = std::make_unique<SdlAudioDevice>();
        sdl_ = device.get();
        ASSERT_TRUE(sdl_->opened());
        Audio::SetDevice(std::move(device));
    }
    SdlAudioDevice* sdl_ = nullptr;
};

AudioSource* NewSource(const std::string& clip) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip(clip);
    // The mixer runs in real time, so a main clip that did not loop could end before its channel
    // is counted.
    source->loop = true;
    return source;
}

TEST_F(SdlAudioTest, PlaysPausesAndStopsTheFixtures) {
    AudioSource* chime = NewSource("chime");
    AudioSource* tick = NewSource("tick");
    chime->Play();
    tick->Play();
    tick->PlayOneShot(AudioClip("chime"), 0.5f);
    // Two main clips and one one-shot, each on its own channel.
    EXPECT_EQ(sdl_->channelsPlaying(), 3);

    Audio::PauseAll(true);
    tick->volume = 0.2f;
    World::Step(audio_test::kFrame);
    Audio::PauseAll(false);
    chime->Pause();
    chime->UnPause();
    EXPECT_EQ(sdl_->channelsPlaying(), 3);

    tick->Stop();
    // Stopping tick frees two channels, its main clip and its one-shot, and leaves the chime.
    EXPECT_EQ(sdl_->channelsPlaying(), 1);
    chime->gameObject()->SetActive(false);
    EXPECT_EQ(sdl_->channelsPlaying(), 0);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

// Forty one-shots from one source must all sound together: none is dropped and none takes
// another's channel. Stop then has to find every one.
TEST_F(SdlAudioTest, MoreVoicesThanChannelsGetChannelsOfTheirOwn) {
    AudioSource* source = NewSource("chime");
    for (int i = 0; i < 40; ++i) source->PlayOneShot(AudioClip("chime"));
    EXPECT_EQ(sdl_->channelsPlaying(), 40);
    source->Stop();
    EXPECT_EQ(sdl_->channelsPlaying(), 0);
}

TEST_F(SdlAudioTest, AFileTheDecoderRefusesIsLoggedOnceAndSkipped) {
    // The first page of the chime: its header reads well, but there is no sound to decode.
    std::ifstream in(audio_test::kFixtures + "/chime.ogg", std::ios::binary);
    // An Ogg page header of 27 bytes, one segment entry and the 30-byte Vorbis identification
    // packet make 58.
    std::string head(58, '\0');
    in.read(head.data(), 58);
    const std::string dir = testing::TempDir() + "/sdl-audio-assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/head.ogg", std::ios::binary) << head;
    AssetPaths::SetRoot(dir);

    Log::ExpectError("audio clip \"head\"");
    AudioSource* source = NewSource("head");
    source->Play();
    source->Play();
    EXPECT_EQ(sdl_->channelsPlaying(), 0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Log::ErrorCount(), 1);
    // Both requests are noted, though the second brings no new error.
    EXPECT_EQ(SoundLog::started(), (std::vector<std::string>{"head", "head"}));
}

// Losing the sound device must not stop the game: later calls do nothing, and only one warning is
// given for all of them.
TEST(SdlAudioOpenTest, ADeviceThatWillNotOpenWarnsAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Warning) warnings.push_back(m);
    });
    {
        // The inner block ends the device while the sink is still in place, so a warning from its
        // destructor would be counted too.
        SdlAudioDevice device;
        EXPECT_FALSE(device.opened());
        VoiceStart v;
        v.voice = 1;
        v.clip = "chime";
        v.file = audio_test::kFixtures + "/chime.ogg";
        device.Start(v);
        device.SetVolume(1, 0.5f);
        device.PauseAll(true);
        device.Stop(1);
        EXPECT_EQ(device.channelsPlaying(), 0);
    }
    // The sink holds a reference to warnings, so it must be removed before that list goes away.
    Log::SetSink({});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sound is off"), std::string::npos) << warnings[0];
}

}  // namespace
