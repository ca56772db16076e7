// The silent device's record of orders: what a test reads, and no more kept than that.
#include "engine/audio/null_audio_device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AudioEvent;
using engine::NullAudioDevice;

void Click(NullAudioDevice& device, int voice) {
    engine::VoiceStart v;
    v.voice = voice;
    v.clip = "sounds/click" + std::to_string(voice);
    device.Start(v);
    device.Stop(voice);
}

TEST(NullAudioDeviceTest, ALongGameKeepsOnlyTheNewestOrders) {
    NullAudioDevice device;
    const int clicks = 20 * static_cast<int>(device.kept()) + 3;
    for (int voice = 1; voice <= clicks; ++voice) Click(device, voice);

    EXPECT_EQ(device.eventCount(), 2u * clicks);
    EXPECT_GE(device.events().size(), device.kept());
    EXPECT_LE(device.events().size(), 2 * device.kept());
    EXPECT_TRUE(device.voices().empty());
    // The newest orders are whole: the last stop still names its clip.
    const AudioEvent& last = device.events().back();
    EXPECT_EQ(last.kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(last.voice, clicks);
    EXPECT_EQ(last.clip, "sounds/click" + std::to_string(clicks));

    device.Reset();
    Click(device, 1);
    EXPECT_EQ(device.eventCount(), 2u);
    EXPECT_EQ(device.events().size(), 2u);
}

}  // namespace
