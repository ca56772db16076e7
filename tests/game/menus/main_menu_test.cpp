#include "game/menus/main_menu_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/music.h"
#include "game/frame/sfx.h"
#include "tests/support/harness.h"

using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;

namespace {

class MainMenuTest : public testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<support::Harness>();
        auto device = std::make_unique<engine::NullAudioDevice>();
        null_ = device.get();
        engine::Audio::SetDevice(std::move(device));
    }
    void TearDown() override {
        h_.reset();
        engine::Audio::SetDevice(nullptr);
    }

    bool Visit() {
        bool ok = h_->LoadScene("MainMenuScene");
        h_->Frame();
        return ok;
    }
    int MusicStarts() const {
        int n = 0;
        for (const auto& e : null_->events())
            if (e.kind == AudioEvent::Kind::Start && e.clip.find("music_loop") != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<support::Harness> h_;
    engine::NullAudioDevice* null_ = nullptr;
};

TEST_F(MainMenuTest, TheFirstVisitStartsTheMusicAndLaterVisitsKeepIt) {
    ASSERT_TRUE(Visit());
    auto all = GameObject::FindGameObjectsWithTag("Music");
    ASSERT_EQ(all.size(), 1u);
    GameObject* music = all[0];
    EXPECT_EQ(music->name(), "Music");
    AudioSource* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(MusicStarts(), 1);

    // Away and back: the same object, still playing, not restarted.
    ASSERT_TRUE(h_->LoadScene("Probe End"));
    h_->Advance(1);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(Visit());
    all = GameObject::FindGameObjectsWithTag("Music");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], music);
    EXPECT_EQ(MusicStarts(), 1);
    EXPECT_EQ(game::Music::Source(), source);
}

TEST_F(MainMenuTest, MutedMusicIsMadeSilentAndTheToggleFlipsIt) {
    engine::Prefs::SetInt("Mfx", 1);
    ASSERT_TRUE(Visit());
    AudioSource* source = game::Music::Source();
    ASSERT_NE(source, nullptr);
    h_->Advance(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(MusicStarts(), 0);

    // A visit while muted does not start it either.
    ASSERT_TRUE(h_->LoadScene("Probe End"));
    ASSERT_TRUE(Visit());
    EXPECT_EQ(MusicStarts(), 0);

    struct Step {
        int before, after;
        bool playing;
    };
    // Only 0 and 1 are written; anything else counts as muted and goes back to 0.
    const Step steps[] = {{1, 0, true}, {0, 1, false}, {7, 0, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(engine::Str("Mfx ", s.before));
        engine::Prefs::SetInt("Mfx", s.before);
        game::Music::ToggleMusic();
        EXPECT_EQ(engine::Prefs::GetInt("Mfx", -1), s.after);
        EXPECT_EQ(source->isPlaying(), s.playing);
    }
}

TEST_F(MainMenuTest, StartingClearsTheGamePlayMark) {
    engine::Prefs::SetInt("isFromGamePlay", 1);
    ASSERT_TRUE(Visit());
    EXPECT_EQ(engine::Prefs::GetInt("isFromGamePlay", -1), 0);
}

TEST_F(MainMenuTest, PlayClicksAndAsksForTheTable) {
    ASSERT_TRUE(Visit());
    h_->SoundsPlayed();
    // The table is not built yet: the scene manager says so and the menu stays.
    engine::Log::ExpectError("\"Selection Scene\": no such scene");
    std::string why;
    ASSERT_TRUE(h_->driver().Tap("Play Button", why)) << why;
    h_->Frame();
    auto sounds = h_->SoundsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find("button_click"), std::string::npos);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenuScene");

    // Muted effects: no click, still the same way to the table.
    engine::Prefs::SetInt("Sfx", 1);
    ASSERT_TRUE(h_->driver().Tap("Play Button", why)) << why;
    h_->Frame();
    EXPECT_TRUE(h_->SoundsPlayed().empty());
    EXPECT_EQ(engine::Log::ErrorCount(), 2);
}

}  // namespace
