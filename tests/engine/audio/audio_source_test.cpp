/*
 * Checks how AudioSource turns Play, PlayOneShot, Stop and Pause into voices, using a null device
 * that records events instead of making sound. Tests start clips, move the clock on with Advance
 * or World::Step, then compare the event lines, the live voices and SoundLog, which notes the
 * clips asked for. The times lean on two fixture lengths, 0.25 s for chime and 0.1 s for tick, so
 * replacing those files means working out the waits again. Two parameterized suites cover clips
 * that cannot be loaded and the ways of silencing a source.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"

using namespace engine;
using audio_test::AudioTest;
using Lines = std::vector<std::string>;

namespace {

// Without a parent the object stands alone, which SilencerTest uses for its neighbour.
AudioSource* NewSource(const std::string& clip = "chime", Transform* parent = nullptr) {
    auto* source = GameObject::Create("Speaker", parent)->AddComponent<AudioSource>();
    source->clip = AudioClip(clip);
    return source;
}

// The source's loop flag reaches only the main clip: the one-shots start without it. Stop ends the
// voices in the order they began, the main clip first here.
TEST_F(AudioTest, OneShotsOverlapTheMainClipAndStopEndsThemAll) {
    AudioSource* source = NewSource();
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip("tick"));
    source->PlayOneShot(AudioClip("tick"), 0.5f);
    EXPECT_EQ(null_->voices().size(), 3u);
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(null_->voices().empty());
    EXPECT_EQ(Events(), (Lines{"Start chime main loop", "Start tick one-shot", "Start tick one-shot",
                               "Stop chime main loop", "Stop tick one-shot", "Stop tick one-shot"}));
    for (const auto& e : null_->events()) EXPECT_EQ(e.source, source->sourceId());
    EXPECT_EQ(SoundLog::started(), (Lines{"chime", "tick", "tick"}));
}

TEST_F(AudioTest, PlayRestartsOnlyTheMainClip) {
    AudioSource* source = NewSource();
    source->PlayOneShot(AudioClip("tick"));
    source->Play();
    // Seven frames, about 0.117 s: past the end of tick at 0.1 s but well inside chime's 0.25 s.
    Advance(0.12);
    source->Play();
    EXPECT_EQ(Events(), (Lines{"Start tick one-shot", "Start chime main", "Finish tick one-shot",
                               "Stop chime main", "Start chime main"}));
    // The restarted clip runs its whole length again.
    Advance(0.2);
    // Counted from the first Play, about 0.32 s have gone and the chime would be over; counted
    // from the second it is only 0.2 s.
    EXPECT_TRUE(source->isPlaying());
    Advance(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ClipsEndAfterTheirLengthOnTheUnscaledClock) {
    AudioSource* looping = NewSource();
    looping->loop = true;
    AudioSource* once = NewSource();
    looping->Play();
    once->Play();
    Time::SetTimeScale(0);  // a stopped game clock does not hold sound

    Advance(0.2);
    EXPECT_TRUE(once->isPlaying());
    Advance(0.1);
    EXPECT_FALSE(once->isPlaying());
    ASSERT_EQ(null_->events().back().kind, AudioEvent::Kind::Finish);
    // The end is noticed while stepping, so it may be up to a frame away from 0.25 s.
    EXPECT_NEAR(null_->events().back().time, 0.25, audio_test::kFrame);
    // Forty lengths of the chime, so a loop that ended after any round would show.
    Advance(10);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(null_->voices().size(), 1u);
    Time::SetTimeScale(1);
}

// isPlaying speaks for the main clip alone, so a source can have a live voice and still answer
// false.
TEST_F(AudioTest, OneShotsDoNotCountAsPlaying) {
    AudioSource* source = NewSource();
    source->PlayOneShot(AudioClip("chime"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null_->voices().size(), 1u);
}

TEST_F(AudioTest, PauseHoldsTheSourceAndItsPlayhead) {
    AudioSource* source = NewSource();
    source->Play();
    source->PlayOneShot(AudioClip("tick"));
    // Leaves 0.2 s of the chime and 0.05 s of the tick to be played after the pause.
    Advance(0.05);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Advance(1);
    EXPECT_EQ(null_->voices().size(), 2u);  // held, not ended

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The chime now stands at 0.2 s of 0.25 and plays on, while the tick has used up its last 0.05
    // s. The next 0.1 s ends the chime too.
    Advance(0.15);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Events(), (Lines{"Start chime main", "Start tick one-shot", "Pause chime main",
                               "Pause tick one-shot", "Resume chime main", "Resume tick one-shot",
                               "Finish tick one-shot", "Finish chime main"}));
}

// Unlike Pause on one source, the global pause leaves isPlaying true. A clip started during it
// gets its Start event at once, but its time begins to run only at the resume.
TEST_F(AudioTest, PauseAllHoldsEverySourceAndWhatStartsMeanwhile) {
    AudioSource* first = NewSource();
    AudioSource* second = NewSource("tick");
    first->Play();
    Advance(0.1);
    Audio::PauseAll(true);
    EXPECT_TRUE(Audio::paused());
    second->Play();
    EXPECT_TRUE(null_->allPaused());
    Advance(2);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    Audio::PauseAll(false);
    // First has 0.15 s left and second its whole 0.1 s, so about 0.117 s ends second alone, though
    // it started later.
    Advance(0.12);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    Advance(0.1);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(Events(), (Lines{"Start chime main", "PauseAll", "Start tick main", "ResumeAll",
                               "Finish tick main", "Finish chime main"}));
}

// The pause is kept both in Audio and in the device, and a reset has to lift the two together, or
// the next world would start silent.
TEST_F(AudioTest, ResetLiftsThePauseAndForgetsEverything) {
    NewSource()->Play();
    Audio::PauseAll(true);
    World::Reset();
    EXPECT_FALSE(Audio::paused());
    EXPECT_FALSE(null_->allPaused());
    EXPECT_TRUE(null_->voices().empty());
}

TEST_F(AudioTest, VolumeAndMuteAreFollowedWhilePlaying) {
    AudioSource* source = NewSource();
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot(AudioClip("chime"), 0.5f);
    // Reads the volumes in the order of the voice ids, here the main clip and then the one-shot.
    auto volumes = [&] {
        std::vector<float> v;
        for (const auto& [id, voice] : null_->voices()) v.push_back(voice.volume);
        return v;
    };
    // A one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f}));

    source->volume = 0.5f;
    // A changed volume or mute reaches voices already playing during a world step, so each change
    // here needs one before the check.
    World::Step(audio_test::kFrame);
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 0.25f}));
    source->mute = true;
    World::Step(audio_test::kFrame);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
    EXPECT_TRUE(source->isPlaying());  // muted sound plays on, unheard
    source->mute = false;
    source->volume = 3;  // out of range reads as full
    World::Step(audio_test::kFrame);
    // The volume is limited to 1 before the one-shot's scale is applied: 1 * 0.5 = 0.5. Limiting
    // the product instead, 3 * 0.5, would give 1 for both.
    EXPECT_EQ(volumes(), (std::vector<float>{1, 0.5f}));
}

// SoundLog tells what was asked for, not what was heard: a muted start is noted and gets a voice
// at volume 0.
TEST_F(AudioTest, MutedStartsStillGoToTheSoundLog) {
    AudioSource* source = NewSource();
    source->mute = true;
    source->Play();
    source->PlayOneShot(AudioClip("tick"));
    EXPECT_EQ(SoundLog::started(), (Lines{"chime", "tick"}));
    for (const auto& [id, voice] : null_->voices()) EXPECT_EQ(voice.volume, 0);
}

// One clip that cannot play: the test's name suffix, the asset path, and a piece of the error it
// must cause.
struct BadClip {
    const char* name;
    const char* clip;
    const char* error;
};
// GoogleTest finds this by argument type, so it must stay in BadClip's namespace; without it,
// failures would print the struct's raw bytes.
void PrintTo(const BadClip& b, std::ostream* os) {
    *os << b.clip;
}

class BadClipTest : public AudioTest, public testing::WithParamInterface<BadClip> {};

// Three requests give three SoundLog entries but one error, so a sound repeated in a game does not
// flood the log. The error has to quote the clip and give the reason.
TEST_P(BadClipTest, IsLoggedOncePerWorldAndStillCountsAsAsked) {
    const BadClip& bad = GetParam();
    Log::ExpectError(bad.clip);
    AudioSource* source = NewSource(bad.clip);
    source->Play();
    source->PlayOneShot(AudioClip(bad.clip));
    source->Play();

    EXPECT_EQ(SoundLog::started(), (Lines{bad.clip, bad.clip, bad.clip}));
    EXPECT_TRUE(null_->events().empty());
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(Log::ErrorCount(), 1);
    EXPECT_NE(Log::Errors()[0].find(Str("\"", bad.clip, "\"")), std::string::npos) << Log::Errors()[0];
    EXPECT_NE(Log::Errors()[0].find(bad.error), std::string::npos) << Log::Errors()[0];

    // A new world looks again.
    World::Reset();
    NewSource(bad.clip)->Play();
    // The count runs on across the reset, so 2 means one error from each world.
    EXPECT_EQ(Log::ErrorCount(), 2);
}

// The last path leads back to the real chime through the parent folder, yet must be reported as
// not found: clip paths may not leave the asset root.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClipTest,
    testing::Values(BadClip{"Missing", "sounds/nowhere", "no .ogg or .wav file"},
                    BadClip{"NotASound", "broken", "not an OGG or WAV file"},
                    BadClip{"OutsideTheRoot", "../fixtures/chime", "no .ogg or .wav file"}),
    [](const testing::TestParamInfo<BadClip>& info) { return std::string(info.param.name); });

// An empty one-shot is a mistake in the calling code, so it is an error and does not reach
// SoundLog.
TEST_F(AudioTest, OneShotWithoutAClipIsAnErrorNamingTheObject) {
    Log::ExpectError("\"Speaker\": PlayOneShot with no clip");
    NewSource()->PlayOneShot(AudioClip());
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_TRUE(SoundLog::started().empty());
}

// A source may be left without a clip, so Play passes over it with no event and no SoundLog entry.
TEST_F(AudioTest, PlayWithoutAClipDoesNothing) {
    NewSource("")->Play();
    EXPECT_TRUE(null_->events().empty());
    EXPECT_TRUE(SoundLog::started().empty());
}

// One way to silence a source, with the test's name suffix beside it.
struct Silencer {
    const char* what;
    std::function<void(AudioSource*)> act;
};
void PrintTo(const Silencer& s, std::ostream* os) {
    *os << s.what;
}

class SilencerTest : public AudioTest, public testing::WithParamInterface<Silencer> {};

// Whatever takes the source out of play must end its main clip and its one-shots, and nothing
// else. The neighbour has no parent, so acting on the shelf does not touch it.
TEST_P(SilencerTest, StopsTheMainClipAndOneShots) {
    auto* parent = GameObject::Create("Shelf");
    AudioSource* source = NewSource("chime", parent->transform());
    AudioSource* neighbour = NewSource("tick");
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip("tick"));
    neighbour->Play();

    GetParam().act(source);
    World::Step(audio_test::kFrame);  // destroys are carried out at the end of the frame

    // Some of the ways destroy the source, so from here on only the neighbour may be read.
    for (const auto& [id, voice] : null_->voices()) EXPECT_EQ(voice.source, neighbour->sourceId());
    EXPECT_EQ(null_->voices().size(), 1u);
    EXPECT_EQ(Events(), (Lines{"Start chime main loop", "Start tick one-shot", "Start tick main",
                               "Stop chime main loop", "Stop tick one-shot"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilencerTest,
    testing::Values(
        Silencer{"DisableSource", [](AudioSource* s) { s->SetEnabled(false); }},
        Silencer{"DeactivateObject", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        Silencer{"DeactivateParent",
                 [](AudioSource* s) { s->transform()->parent()->gameObject()->SetActive(false); }},
        Silencer{"DestroyObject", [](AudioSource* s) { Destroy(s->gameObject()); }},
        Silencer{"DestroyParent", [](AudioSource* s) { Destroy(s->transform()->parent()->gameObject()); }},
        Silencer{"DestroySource", [](AudioSource* s) { Destroy(s); }}),
    [](const testing::TestParamInfo<Silencer>& info) { return std::string(info.param.what); });

// Being inactive differs from being muted: the request is dropped whole, with no voice and no
// SoundLog entry.
TEST_F(AudioTest, AnInactiveSourceDoesNotPlay) {
    AudioSource* source = NewSource();
    source->gameObject()->SetActive(false);
    source->Play();
    source->PlayOneShot(AudioClip("tick"));
    EXPECT_TRUE(null_->events().empty());
    EXPECT_TRUE(SoundLog::started().empty());
}

// Voices belong to a source, not to its object, so stopping one source leaves the loop of the
// other running.
TEST_F(AudioTest, SourcesOnOneObjectAreIndependent) {
    auto* go = GameObject::Create("Sfx");
    auto* shared = go->AddComponent<AudioSource>();
    shared->clip = AudioClip("chime");
    shared->loop = true;
    shared->Play();
    // Added at run time, as sound effects with their own loop are.
    auto* added = go->AddComponent<AudioSource>();
    added->clip = AudioClip("tick");
    added->loop = true;
    added->Play();
    EXPECT_NE(shared->sourceId(), added->sourceId());

    shared->Stop();
    EXPECT_FALSE(shared->isPlaying());
    EXPECT_TRUE(added->isPlaying());
    ASSERT_EQ(null_->voices().size(), 1u);
    EXPECT_EQ(null_->voices().begin()->second.source, added->sourceId());
}

TEST_F(AudioTest, SceneFilesSetTheFieldsAndPlayOnAwakeStarts) {
    SceneManager::Configure(audio_test::kFixtures);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Jukebox"));
    auto sources = World::activeScene()->roots()[0]->GetComponents<AudioSource>();
    // The list is indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
    EXPECT_TRUE(sources[1]->mute);
    ASSERT_EQ(null_->voices().size(), 1u);
    EXPECT_EQ(null_->voices().begin()->second.volume, 0.5f);
    EXPECT_EQ(Events(), (Lines{"Start chime main loop"}));

    // Coming back on plays again.
    sources[0]->gameObject()->SetActive(false);
    sources[0]->gameObject()->SetActive(true);
    EXPECT_EQ(Events(), (Lines{"Start chime main loop", "Stop chime main loop", "Start chime main loop"}));
}

}  // namespace
