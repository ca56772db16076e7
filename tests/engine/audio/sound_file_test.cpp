/*
 * Checks that SoundFile reads a clip's length from its file and tells apart the reasons when it
 * cannot, and that ClipLibrary finds clips by asset path. Whole fixtures come first, then copies
 * damaged at fixed byte positions, so the fixtures must keep their header layout.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "audio_test_support.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/sound_file.h"

using namespace engine;

namespace {

struct Case {
    const char* file;
    bool ok;
    double seconds;
    const char* why;
};

TEST(SoundFileTest, ReadsTheLengthFromTheHeaders) {
    const Case cases[] = {
        {"chime.ogg", true, 0.25, ""},  // 5512 samples at 22.05 kHz
        {"tick.wav", true, 0.1, ""},    // 800 frames at 8 kHz
        {"broken.ogg", false, 0, "not an OGG or WAV file"},
        {"missing.ogg", false, 0, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts at a value no row expects, so the 0 in the failing rows shows that ReadLength
        // sets the length even then.
        double seconds = -1;
        std::string why;
        EXPECT_EQ(SoundFile::ReadLength(audio_test::kFixtures + "/" + c.file, seconds, why), c.ok);
        // The tolerance is needed: 5512 / 22050 is 0.24998, not quite 0.25.
        EXPECT_NEAR(seconds, c.seconds, 1e-4);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// Damaged copies of the fixtures, written next to the test's temporary files.
TEST(SoundFileTest, CutOrDamagedFilesAreToldApart) {
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string ogg = read(audio_test::kFixtures + "/chime.ogg");
    const std::string wav = read(audio_test::kFixtures + "/tick.wav");
    std::string noFormat = wav;
    // The first chunk's tag follows the 12-byte RIFF header; a replacement of the same length
    // keeps later offsets in place.
    noFormat.replace(12, 4, "junk");  // the format chunk renamed
    std::string openData = wav;
    // With no usable size, the length must come from the bytes really there, hence still 0.1 s
    // below.
    openData.replace(40, 4, "\xff\xff\xff\xff");  // a streaming writer's open size
    std::string notVorbis = ogg;
    // Byte 28 is the packet type after the 28-byte page header, and the codec's name follows it at
    // 29.
    notVorbis.replace(29, 6, "theora");

    struct Damaged {
        const char* name;
        std::string bytes;
        bool ok;
        double seconds;
        const char* why;
    };
    const Damaged cases[] = {
        // The first page only: a known rate but no samples yet, so no length.
        {"head.ogg", ogg.substr(0, 58), true, 0, ""},
        // Cut inside its only sound page: what is whole says nothing of the length.
        {"cut.ogg", ogg.substr(0, ogg.size() - 10), true, 0, ""},
        {"theora.ogg", notVorbis, false, 0, "neither Vorbis nor Opus"},
        {"noformat.wav", noFormat, false, 0, "no format chunk"},
        {"nodata.wav", wav.substr(0, 36), false, 0, "no sound data"},
        {"open.wav", openData, true, 0.1, ""},
    };
    const std::string dir = testing::TempDir();
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // ReadLength opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        double seconds = -1;
        std::string why;
        EXPECT_EQ(SoundFile::ReadLength(path, seconds, why), c.ok);
        EXPECT_NEAR(seconds, c.seconds, 1e-4);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

using ClipLibraryTest = audio_test::AudioTest;

// Asset paths carry no extension: chime leads to an .ogg file and tick to a .wav, both under the
// root set by the fixture.
TEST_F(ClipLibraryTest, FindsTheFileAndItsLengthByAssetPath) {
    EXPECT_NEAR(ClipLibrary::Length(AudioClip("chime")), 0.25, 1e-4);
    EXPECT_NEAR(ClipLibrary::Length(AudioClip("tick")), 0.1, 1e-4);
    EXPECT_EQ(ClipLibrary::Get("tick").file, audio_test::kFixtures + "/tick.wav");
}

}  // namespace
