/*
 * Runs a real Sfx component on a simulated clock and judges it by the events a recording audio
 * device collects and by the state of the AudioSources on its object. The fixture sets up a
 * harness, the device and one Sfx; a test then writes the stored "Sfx" flag, calls a play method,
 * advances time and reads the results. The event list grows through a test, so a test with several
 * rounds notes its length and looks only past that point. The tests keep the one shared source,
 * which fades and pauses act on, apart from the sources that looping plays and voice-overs add.
 */
#include "game/frame/sfx.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/prefs.h"
#include "engine/scene/resources.h"
#include "game/frame/language.h"
#include "tests/support/harness.h"

using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;
using game::Sfx;

namespace {

const AudioClip kPick("sounds/pick");
const AudioClip kDrop("sounds/drop");

// A bare "Sfx" object as scenes carry it, heard by a null device the test reads.
class SfxTest : public testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<support::Harness>();
        auto device = std::make_unique<engine::NullAudioDevice>();
        // Taken before the move, which leaves the unique_ptr empty. Audio holds the device from
        // then on, so this pointer is only good until TearDown replaces it.
        null_ = device.get();
        engine::Audio::SetDevice(std::move(device));
        sfx_ = engine::GameObject::Create("Sfx")->AddComponent<Sfx>();
        sfx_->buttonSound = AudioClip("sounds/button_click");
        // One frame passes before the test body, which reads source() and counts sources straight
        // away.
        h_->Frame();
    }
    void TearDown() override {
        // The harness goes while the device is still installed. After TearDown neither null_ nor
        // sfx_ may be used until SetUp has run again.
        h_.reset();
        engine::Audio::SetDevice(nullptr);
    }

    // Writes the value as it is, so Mute(0) turns the sound on and Mute(1) or Mute(2) turns it
    // off.
    static void Mute(int value) { engine::Prefs::SetInt("Sfx", value); }

    // Clips the device was told to start, from event `mark` on.
    std::vector<std::string> StartsSince(size_t mark) const {
        // `mark` is an index into the whole event list, not into the starts: events of other kinds
        // are skipped here but still count towards it. A mark equal to the list's size gives an
        // empty result.
        std::vector<std::string> out;
        const auto& events = null_->events();
        for (size_t i = mark; i < events.size(); ++i)
            if (events[i].kind == AudioEvent::Kind::Start) out.push_back(events[i].clip);
        return out;
    }
    // The shared source is counted too, so the baseline is 1 and not 0.
    size_t Sources() const { return sfx_->gameObject()->GetComponents<AudioSource>().size(); }

    std::unique_ptr<support::Harness> h_;
    engine::NullAudioDevice* null_ = nullptr;
    Sfx* sfx_ = nullptr;
};

TEST_F(SfxTest, TakesTheSourceOnItsObjectOrAddsOne) {
    // The fixture's object had none: it got one, and only one.
    ASSERT_EQ(Sources(), 1u);
    EXPECT_EQ(sfx_->source(), sfx_->gameObject()->GetComponent<AudioSource>());

    auto* go = engine::GameObject::Create("Other Sfx");
    // The source is added before the Sfx and before the frame, so there is one to be found; the
    // count of 1 below shows that no second one was put beside it.
    auto* own = go->AddComponent<AudioSource>();
    auto* other = go->AddComponent<Sfx>();
    h_->Frame();
    EXPECT_EQ(other->source(), own);
    EXPECT_EQ(go->GetComponents<AudioSource>().size(), 1u);
}

// One way of starting a sound, with a label for failure messages and the text to look for in the
// started clip's name.
struct PlayCase {
    const char* name;
    std::function<void(Sfx&)> play;
    const char* clip;  // what an unmuted call starts
};

TEST_F(SfxTest, EveryPlayReadsTheMuteFlagAtTheCall) {
    const std::vector<PlayCase> cases = {
        {"PlayButtonSound()", [](Sfx& s) { s.PlayButtonSound(); }, "sounds/button_click"},
        {"PlayButtonSound(logEvent)", [](Sfx& s) { s.PlayButtonSound("menu_play"); }, "sounds/button_click"},
        {"PlaySoundEffect(clip)", [](Sfx& s) { s.PlaySoundEffect(kPick); }, "sounds/pick"},
        {"PlaySoundEffect(clip, delay)", [](Sfx& s) { s.PlaySoundEffect(kPick, 0.2f); }, "sounds/pick"},
        {"PlaySoundEffect(clip, loop)", [](Sfx& s) { s.PlaySoundEffect(kDrop, true); }, "sounds/drop"},
        {"PlaySoundEffect(logEvent, clip)", [](Sfx& s) { s.PlaySoundEffect("pour", kDrop); }, "sounds/drop"},
        {"PlaySoundEffectFade", [](Sfx& s) { s.PlaySoundEffectFade(kPick, 0, 1, 0.5f, false); },
         "sounds/pick"},
        {"PlayVoiceOver", [](Sfx& s) { s.PlayVoiceOver(); }, "Sounds/Voice overs/"},
    };
    // Any value but 0 mutes; flipping it between calls takes effect on the very next one.
    const std::vector<std::pair<int, bool>> flags = {{0, true}, {1, false}, {0, true}, {2, false}};
    // Eight calls under four flag settings make 32 rounds on the same Sfx, so a flag remembered
    // from an earlier round would give the wrong answer in the next.
    for (const auto& c : cases) {
        for (const auto& [flag, heard] : flags) {
            SCOPED_TRACE(engine::Str(c.name, " with Sfx = ", flag));
            Mute(flag);
            size_t mark = null_->events().size();
            c.play(*sfx_);
            // Longer than the 0.2 s of the delayed case, so that its clip has started too when the
            // events are read.
            h_->Advance(0.3);
            auto started = StartsSince(mark);
            if (heard) {
                ASSERT_EQ(started.size(), 1u);
                // A substring is enough because the voice-over's number varies; only its folder is
                // known here.
                EXPECT_NE(started[0].find(c.clip), std::string::npos) << started[0];
            } else {
                // started[0] is evaluated only when the expectation fails, which means the list
                // has an entry.
                EXPECT_TRUE(started.empty()) << started[0];
            }
            // Ends the loop and the fade this round may have left running, so the next one begins
            // silent.
            sfx_->StopAllSoundEffect();
        }
    }
}

TEST_F(SfxTest, TheLoopingFormReturnsANewSourceEvenWhenMuted) {
    Mute(1);
    AudioSource* silent = sfx_->PlaySoundEffect(kDrop, true);
    // The caller gets a usable source even when nothing is heard, so it can keep it and stop it
    // without asking about the flag.
    ASSERT_NE(silent, nullptr);
    EXPECT_NE(silent, sfx_->source());
    EXPECT_EQ(silent->gameObject(), sfx_->gameObject());
    EXPECT_EQ(Sources(), 2u);
    EXPECT_FALSE(silent->isPlaying());
    silent->Stop();  // what a caller does later, muted or not
    EXPECT_TRUE(StartsSince(0).empty());

    Mute(0);
    AudioSource* looping = sfx_->PlaySoundEffect(kDrop, true);
    AudioSource* once = sfx_->PlaySoundEffect(kPick, false);
    // The shared source, the muted call's one and these two: passing false for the loop also
    // brings a new source.
    EXPECT_EQ(Sources(), 4u);
    // Long enough for the one-shot to run out, which leaves looping as the only difference between
    // the two sources.
    h_->Advance(3);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_FALSE(once->isPlaying());
    looping->Stop();
    EXPECT_FALSE(looping->isPlaying());
    EXPECT_TRUE(null_->voices().empty());
}

TEST_F(SfxTest, ADelayedEffectKeepsTheFlagOfItsCall) {
    // No Mute comes before this call, so it is made with the sound on. The checks sit either side
    // of the 0.5 s delay: nothing at 0.45 s, the clip at 0.55 s, although the flag was set to 1 in
    // between.
    sfx_->PlaySoundEffect(kPick, 0.5f);
    Mute(1);
    h_->Advance(0.45);
    EXPECT_TRUE(StartsSince(0).empty());
    h_->Advance(0.1);
    EXPECT_EQ(StartsSince(0), std::vector<std::string>{"sounds/pick"});

    // Scheduled while muted: unmuting before it is due brings nothing.
    size_t mark = null_->events().size();
    sfx_->PlaySoundEffect(kPick, 0.5f);
    Mute(0);
    h_->Advance(1);
    EXPECT_TRUE(StartsSince(mark).empty());
}

TEST_F(SfxTest, ADelayedEffectEndsWithTheSfxObject) {
    sfx_->PlaySoundEffect(kPick, 0.5f);
    // The object takes its Sfx with it, so from here on the test asks only the device and leaves
    // sfx_ alone.
    engine::Destroy(sfx_->gameObject());
    h_->Advance(1);
    EXPECT_TRUE(StartsSince(0).empty());
}

TEST_F(SfxTest, MutingLetsWhatPlaysPlayOn) {
    AudioSource* looping = sfx_->PlaySoundEffect(kDrop, true);
    // The flag matters when a play method is called; a source that is already running is not
    // touched by the change.
    Mute(1);
    h_->Advance(2);
    EXPECT_TRUE(looping->isPlaying());
}

TEST_F(SfxTest, StopPauseAndResumeActOnTheSharedSourceAndStopAllOnEverySource) {
    // A fade from 1 to 1 puts a looping clip on the shared source at a steady volume, which gives
    // pause, resume and stop something to act on.
    sfx_->PlaySoundEffectFade(kPick, 1, 1, 0.1f, true);
    AudioSource* a = sfx_->PlaySoundEffect(kDrop, true);
    AudioSource* b = sfx_->PlaySoundEffect(kDrop, true);
    sfx_->PlayVoiceOver();
    AudioSource* shared = sfx_->source();

    sfx_->PauseSoundEffect();
    EXPECT_TRUE(shared->isPaused());
    EXPECT_FALSE(a->isPaused());
    sfx_->ResumeSoundEffect();
    EXPECT_FALSE(shared->isPaused());
    EXPECT_TRUE(shared->isPlaying());

    sfx_->StopSoundEffect();
    EXPECT_FALSE(shared->isPlaying());
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());

    // The shared source was stopped above, so it is started again to give the stop-all call both
    // kinds of source to silence.
    sfx_->PlaySoundEffect(kPick);
    sfx_->StopAllSoundEffect();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(null_->voices().empty());
}

TEST_F(SfxTest, AFadeTweensTheSharedVolumeAndAFadeOutComesBackToFull) {
    AudioSource* shared = sfx_->source();
    sfx_->PlaySoundEffectFade(kDrop, 0.2f, 0.8f, 1.0f, true);
    EXPECT_FLOAT_EQ(shared->volume, 0.2f);
    h_->Advance(0.5);
    // Halfway through a one-second fade from 0.2 to 0.8 the volume is 0.5; the tolerance allows
    // for the clock moving in whole frames. At 1.1 s it must be exactly 0.8, with no overshoot.
    EXPECT_NEAR(shared->volume, 0.5f, 0.02f);
    h_->Advance(0.6);
    EXPECT_FLOAT_EQ(shared->volume, 0.8f);
    // The looping clip plays on, and later one-shots keep the faded volume.
    h_->Advance(3);
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_TRUE(shared->loop);
    sfx_->PlaySoundEffect(kPick);
    EXPECT_FLOAT_EQ(shared->volume, 0.8f);

    sfx_->FadeOutSoundEffect();
    h_->Advance(0.075);
    // Sampled 0.075 s into the fade-out and again at 0.175 s, by when the volume must be back at
    // 1, not at 0 and not at the 0.8 it had before.
    EXPECT_NEAR(shared->volume, 0.5f, 0.07f);
    h_->Advance(0.1);
    EXPECT_FLOAT_EQ(shared->volume, 1.0f);
}

TEST_F(SfxTest, AMutedFadeLeavesTheVolumeAlone) {
    Mute(1);
    // Neither end of the fade below, so a volume set to its start or its finish would show.
    sfx_->source()->volume = 0.7f;
    sfx_->PlaySoundEffectFade(kDrop, 0, 1, 0.5f, true);
    h_->Advance(1);
    EXPECT_FLOAT_EQ(sfx_->source()->volume, 0.7f);
    EXPECT_FALSE(sfx_->source()->isPlaying());
}

// Reads the device's log from the beginning, so the result has exactly `count` entries only if
// nothing was started before the call.
std::vector<std::string> VoiceOvers(Sfx& sfx, const engine::NullAudioDevice& device, int count) {
    for (int i = 0; i < count; ++i) sfx.PlayVoiceOver();
    std::vector<std::string> out;
    for (const auto& e : device.events())
        if (e.kind == AudioEvent::Kind::Start) out.push_back(e.clip);
    return out;
}

TEST_F(SfxTest, VoiceOversAreTheSevenClipsPickedBySeed) {
    const size_t before = Sources();
    auto first = VoiceOvers(*sfx_, *null_, 40);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(Sources(), before + 40);  // a new source each

    const std::string prefix = "Sounds/Voice overs/";
    // Eight slots let the clip numbers 1 to 7 be used as indexes; slot 0 stays unused.
    std::vector<bool> seen(8, false);
    for (const auto& clip : first) {
        auto at = clip.find(prefix);
        ASSERT_NE(at, std::string::npos) << clip;
        std::string number = clip.substr(at + prefix.size());
        ASSERT_EQ(number.size(), 1u) << clip;
        int n = number[0] - '0';
        ASSERT_TRUE(n >= 1 && n <= 7) << clip;
        seen[n] = true;
        EXPECT_TRUE(engine::Resources::Exists(prefix + number)) << clip;
    }
    // Forty picks leave ample room for all seven clips to come up, and a repeatable seed keeps the
    // outcome from changing between runs.
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(seen[n]) << "voice-over " << n << " never picked";

    // The same seed picks the same cheers.
    TearDown();
    // Rebuilds harness, device and Sfx by hand, so both pointers are passed anew below. `first`
    // holds its own strings and outlives the old device.
    SetUp();
    EXPECT_EQ(VoiceOvers(*sfx_, *null_, 40), first);
}

TEST_F(SfxTest, TheCheersAreSpokenInTheLanguageInUseFromTheNextOneOn) {
    for (const std::string& code : game::Language::Codes()) {
        SCOPED_TRACE(code);
        game::Language::Set(code);
        const size_t mark = null_->events().size();
        for (int i = 0; i < 20; ++i) sfx_->PlayVoiceOver();
        const auto clips = StartsSince(mark);
        ASSERT_EQ(clips.size(), 20u);
        // English clips lie directly in the folder, the others in one named after the code: "de"
        // gives "Sounds/Voice overs/de/". In English a clip from "de/3" would leave a rest of four
        // characters and fail the check below.
        const std::string folder = "Sounds/Voice overs/" + (code == "en" ? std::string() : code + "/");
        for (const auto& clip : clips) {
            const auto at = clip.find(folder);
            ASSERT_NE(at, std::string::npos) << clip;
            const std::string rest = clip.substr(at + folder.size());
            EXPECT_TRUE(rest.size() == 1 && rest[0] >= '1' && rest[0] <= '7') << clip;
        }
    }
}

TEST_F(SfxTest, ALanguageMissingACheerSaysItInEnglish) {
    // A root with the English cheers and only the third in German.
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / ("sfx-voices-" + std::to_string(::getpid()));
    const fs::path voices = root / "resources/Sounds/Voice overs";
    fs::create_directories(voices / "de");
    // The files hold no real audio, which is enough because the test asks for paths and plays
    // nothing.
    for (int n = 1; n <= 7; ++n) std::ofstream(voices / (std::to_string(n) + ".ogg")) << "ogg";
    std::ofstream(voices / "de/3.ogg") << "ogg";
    const std::string gameRoot = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(root.string());
    // The third cheer exists in German and is taken from there; the fifth does not, and Italian
    // has no folder at all, so both fall back to the English path.
    const struct {
        int n;
        const char* code;
        const char* path;
    } cases[] = {
        {3, "de", "Sounds/Voice overs/de/3"},
        {5, "de", "Sounds/Voice overs/5"},
        {3, "it", "Sounds/Voice overs/3"},
        {7, "en", "Sounds/Voice overs/7"},
    };
    // EXPECT and not ASSERT: a return from here would skip the lines below and leave later tests
    // with the temporary root.
    for (const auto& c : cases) EXPECT_EQ(Sfx::VoiceOverPath(c.n, c.code), c.path) << c.n << " in " << c.code;
    engine::AssetPaths::SetRoot(gameRoot);
    fs::remove_all(root);
}

TEST_F(SfxTest, CallsByNameReachTheRegisteredOperations) {
    const std::vector<std::string> names = {"PlayButtonSound", "PauseSoundEffect",   "ResumeSoundEffect",
                                            "StopSoundEffect", "StopAllSoundEffect", "FadeOutSoundEffect",
                                            "PlayVoiceOver"};
    for (const auto& name : names) sfx_->SendMessage(name);
    auto started = StartsSince(0);
    // Of the seven names only the button sound and the voice-over start a clip, and they do so in
    // the order of the list.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], "sounds/button_click");
    EXPECT_NE(started[1].find("Voice overs/"), std::string::npos);
}

}  // namespace
