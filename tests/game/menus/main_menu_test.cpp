/*
 * Drives the main menu scene through a test harness, with a null audio device recording what would
 * be played. Stored settings go in through Prefs before a visit, since the menu reads them as it
 * starts; a visit loads the scene and runs one frame. The checks then read back sprites,
 * positions, sounds, opened addresses and logged errors. Addresses open only after the gate has
 * been answered, so those tests call AnswerGate between the tap and the check. The second fixture
 * adds the More Games panel, which lives in the same scene.
 */
#include "game/menus/main_menu_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/music.h"
#include "game/frame/sfx.h"
#include "game/menus/more_games_script.h"
#include "tests/game/frame/fake_ads.h"
#include "tests/game/frame/gate_answer.h"
#include "tests/support/harness.h"

using engine::Application;
using engine::AudioEvent;
using engine::AudioSource;
using engine::Config;
using engine::GameObject;
using engine::Prefs;
using engine::Time;

namespace {

// Each test gets its own harness and audio device. Tests that loop over cases call Fresh for a new
// harness, but the device stays the same for the whole test.
class MainMenuTest : public testing::Test {
protected:
    void SetUp() override {
        Fresh();
        auto device = std::make_unique<engine::NullAudioDevice>();
        // Audio takes ownership on the next line, so this raw pointer is kept for reading events.
        // It is good until TearDown replaces the device.
        null_ = device.get();
        engine::Audio::SetDevice(std::move(device));
    }
    void TearDown() override {
        // The harness goes first, so that the scene and its sources end while the device is still
        // there.
        h_.reset();
        engine::Audio::SetDevice(nullptr);
    }

    // A new run from no stored settings; the old one ends first, as it resets the world.
    void Fresh() {
        // Assigning alone would build the new harness before destroying the old one, whose end
        // would then reset the new one's world.
        h_.reset();
        h_ = std::make_unique<support::Harness>();
    }
    // The frame lets the menu do its starting work. Tests that must change a component before that
    // call LoadScene themselves and run the frame later.
    bool Visit() {
        bool ok = h_->LoadScene("MainMenuScene");
        h_->Frame();
        return ok;
    }
    // Most cases are about what lies under the privacy notice.
    bool VisitAccepted() {
        // Has to be stored before the load, or the notice comes up and stops time.
        Prefs::SetInt("PP Accepted", 1);
        return Visit();
    }
    void Tap(const std::string& object) {
        std::string why;
        // A failed ASSERT here leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(h_->driver().Tap(object, why)) << why;
    }
    // Counts start events rather than asking whether music plays, so a restart of a loop that is
    // already playing shows up as a second start.
    int MusicStarts() const {
        int n = 0;
        for (const auto& e : null_->events())
            if (e.kind == AudioEvent::Kind::Start && e.clip.find("music_loop") != std::string::npos) ++n;
        return n;
    }
    // Gives an empty string when the object or its image is missing, so a comparison with a sprite
    // path fails instead of crashing.
    std::string SpriteOf(const std::string& object) {
        GameObject* go = h_->Find(object);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite.path() : "";
    }
    // False for an object that is hidden and also for one that does not exist, so a misspelt name
    // would satisfy an EXPECT_FALSE. Hidden parents count too.
    bool Shown(const std::string& object) {
        GameObject* go = h_->Find(object);
        return go && go->activeInHierarchy();
    }
    // Has no null check: the object must exist.
    float LocalY(const std::string& object) { return h_->Find(object)->transform()->localPosition().y; }

    std::unique_ptr<support::Harness> h_;
    engine::NullAudioDevice* null_ = nullptr;
};

TEST_F(MainMenuTest, TheFirstVisitStartsTheMusicAndLaterVisitsKeepIt) {
    ASSERT_TRUE(VisitAccepted());
    auto all = GameObject::FindGameObjectsWithTag("Music");
    ASSERT_EQ(all.size(), 1u);
    GameObject* music = all[0];
    EXPECT_EQ(music->name(), "Music");
    AudioSource* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(MusicStarts(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 60);

    // Away and back: the same object, still playing, not restarted.
    ASSERT_TRUE(h_->LoadScene("Probe End"));
    // A second in another scene shows that the music object outlives the scene that made it.
    h_->Advance(1);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(Visit());
    all = GameObject::FindGameObjectsWithTag("Music");
    ASSERT_EQ(all.size(), 1u);
    // Compares the pointers: an equal count alone would also pass if the object had been replaced
    // by a new one.
    EXPECT_EQ(all[0], music);
    EXPECT_EQ(MusicStarts(), 1);
    EXPECT_EQ(game::Music::Source(), source);
}

TEST_F(MainMenuTest, MutedMusicIsMadeSilentAndTheToggleFlipsIt) {
    // The flag means muted: 1 is silent and 0 plays.
    Prefs::SetInt("Mfx", 1);
    ASSERT_TRUE(VisitAccepted());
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
        Prefs::SetInt("Mfx", s.before);
        game::Music::ToggleMusic();
        // The default of -1 is none of the expected values, so a setting that was never written
        // cannot pass for 0.
        EXPECT_EQ(Prefs::GetInt("Mfx", -1), s.after);
        EXPECT_EQ(source->isPlaying(), s.playing);
    }
}

// Coming back from play offers an interstitial at once and the rate dialog 2 s later; the
// first start offers neither.
TEST_F(MainMenuTest, OnlyAReturnFromPlayShowsTheInterstitialAndLaterTheRateDialog) {
    struct Case {
        const char* name;
        int fromGamePlay;
        bool withAds;
        int interstitials;
        bool rateDialog;
    };
    // The second and third cases differ only in who supplies the ads facade; the rate dialog is
    // expected in both, so it does not depend on the fake.
    const Case cases[] = {
        {"first start", 0, true, 0, false},
        {"return", 1, true, 1, true},
        {"return with the menu's own facade", 1, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Made after Fresh, which resets the world, and before the visit, so that the menu finds
        // it when it starts.
        game::FakeAds* ads = c.withAds ? game::FakeAds::Create() : nullptr;
        Prefs::SetInt("isFromGamePlay", c.fromGamePlay);
        ASSERT_TRUE(VisitAccepted());
        // The visit uses up the flag, so a later visit that does not come from play counts as a
        // plain one.
        EXPECT_EQ(Prefs::GetInt("isFromGamePlay", -1), 0);
        if (ads) {
            EXPECT_EQ(ads->interstitials, c.interstitials);
        }
        // Without one waiting, the menu makes its own from the template (a headless run has no fill).
        if (!ads) {
            EXPECT_TRUE(h_->Exists("AdsManager"));
        }

        // The two steps bracket the 2 s mark: nothing at 1.9 s, and the dialog, where one is due,
        // by 2.1 s.
        h_->Advance(1.9);
        EXPECT_FALSE(Shown("Rate Dialog"));
        h_->Advance(0.2);
        EXPECT_EQ(Shown("Rate Dialog"), c.rateDialog);
        // Three more seconds show that no further interstitial follows the first.
        h_->Advance(3);
        if (ads) {
            EXPECT_EQ(ads->interstitials, c.interstitials);
        }
    }
}

TEST_F(MainMenuTest, TheAdsManagerIsFoundAgainOnEveryVisit) {
    game::FakeAds* ads = game::FakeAds::Create();
    Prefs::SetInt("isFromGamePlay", 1);
    ASSERT_TRUE(VisitAccepted());
    ASSERT_TRUE(h_->LoadScene("Probe End"));
    // The first visit set the flag back to 0, so it has to be stored again for this one to count
    // as a return.
    Prefs::SetInt("isFromGamePlay", 1);
    ASSERT_TRUE(Visit());
    // One interstitial from each visit: a menu that had lost the facade on the second would leave
    // the count at 1.
    EXPECT_EQ(ads->interstitials, 2);
}

TEST_F(MainMenuTest, AnAdsManagerTemplateThatCannotServeIsNamed) {
    struct Case {
        const char* templ;
        const char* error;
        // Whether an object called AdsManager exists afterwards, whatever it can do.
        bool made;
    };
    const Case cases[] = {
        {"Prefabs/No Such Ads", "Prefabs/No Such Ads", false},
        // A template without an ads manager still makes the object, which has nothing to ask.
        {"Prefabs/Music", "\"AdsManager\" has no ads manager", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        Fresh();
        Prefs::SetInt("PP Accepted", 1);
        Prefs::SetInt("isFromGamePlay", 1);
        engine::Log::ExpectError(c.error);
        // Loads without running a frame, which leaves a gap to swap the template before the menu's
        // start uses it. Visit would be too late.
        ASSERT_TRUE(h_->LoadScene("MainMenuScene"));
        auto* menu = h_->Find("SceneManager")->GetComponent<game::MainMenuScene>();
        menu->adsManagerPrefab = engine::Template(c.templ);
        h_->Frame();
        EXPECT_GE(engine::Log::ErrorCount(), 1);
        EXPECT_EQ(h_->Exists("AdsManager"), c.made);
        // The return goes on without the facade.
        h_->Advance(2.1);
        // The dialog keeps its 2 s delay although no interstitial could be asked for.
        EXPECT_TRUE(Shown("Rate Dialog"));
    }
}

TEST_F(MainMenuTest, ThePrivacyNoticeHoldsTimeUntilAcceptedAndNeverShowsAgain) {
    ASSERT_TRUE(Visit());
    ASSERT_TRUE(Shown("Privacy Policy Dialog"));
    EXPECT_EQ(Time::timeScale(), 0);
    // The hand's bob serves as a clock: it must not move while time is stopped and must move again
    // after acceptance.
    const float handY = LocalY("Canvas/Hand");
    h_->Advance(1);
    EXPECT_EQ(LocalY("Canvas/Hand"), handY);

    // Its backdrop takes the taps meant for the menu; its own buttons still work in stopped time.
    Tap("Play Button");
    h_->Frame();
    // Still in the menu, so the tap did not reach the Play button under the notice.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenuScene");
    Tap("Privacy Policy Button");
    ASSERT_TRUE(game::AnswerGate());
    // Compares the whole list, so the blocked tap before it must not have opened anything either.
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{Config::Get("privacyPolicy")});
    EXPECT_TRUE(Shown("Privacy Policy Dialog"));
    // Reading the policy is not accepting it: the notice stays and nothing is stored.
    EXPECT_EQ(Prefs::GetInt("PP Accepted", 0), 0);

    Tap("Accept Button");
    EXPECT_FALSE(Shown("Privacy Policy Dialog"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Prefs::GetInt("PP Accepted", -1), 1);
    h_->Advance(0.5);
    EXPECT_NE(LocalY("Canvas/Hand"), handY);

    ASSERT_TRUE(h_->LoadScene("Probe End"));
    ASSERT_TRUE(Visit());
    EXPECT_FALSE(Shown("Privacy Policy Dialog"));
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MainMenuTest, TheHandBobsUpToItsMarkAndBack) {
    ASSERT_TRUE(VisitAccepted());
    engine::Transform* hand = h_->Find("Canvas/Hand")->transform();
    const float start = hand->position().y;
    // The mark must lie above the start, or the later comparisons would mean nothing.
    ASSERT_LT(start, -0.617f);
    // One way takes 1.3 s, so the hand is at its mark after 1.3 s and back at 2.6 s. Another 0.65
    // s, half a way, must find it strictly between the two, which shows that the bob repeats.
    h_->Advance(1.3);
    EXPECT_NEAR(hand->position().y, -0.617f, 0.01f);
    h_->Advance(1.3);
    EXPECT_NEAR(hand->position().y, start, 0.01f);
    h_->Advance(0.65);
    EXPECT_GT(hand->position().y, start);
    EXPECT_LT(hand->position().y, -0.617f);
}

// The toggles show the stored flags at every visit and flip them; a muted start shows the
// off picture and keeps the music silent.
TEST_F(MainMenuTest, TheTogglesPersistAndShowTheirSprites) {
    const std::string musicOn = "sprites/ui/toggle_music_on", musicOff = "sprites/ui/toggle_music_off";
    const std::string soundOn = "sprites/ui/toggle_sound_on", soundOff = "sprites/ui/toggle_sound_off";
    struct Case {
        int mfx, sfx;
    };
    // Both on, both muted, and music alone muted; the last would catch the two flags being mixed
    // up.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{1, 0}}) {
        SCOPED_TRACE(engine::Str("Mfx ", c.mfx, " Sfx ", c.sfx));
        Fresh();
        Prefs::SetInt("Mfx", c.mfx);
        Prefs::SetInt("Sfx", c.sfx);
        // The notice is left to show and then accepted by a tap, so the toggles are also checked
        // after that path.
        ASSERT_TRUE(Visit());
        Tap("Accept Button");
        AudioSource* music = game::Music::Source();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(SpriteOf("Music Button"), c.mfx ? musicOff : musicOn);
        EXPECT_EQ(SpriteOf("Sound Button"), c.sfx ? soundOff : soundOn);
        EXPECT_EQ(music->isPlaying(), c.mfx == 0);
        // Reading the list also empties it, so the count after the next tap starts from nothing.
        h_->SoundsPlayed();

        Tap("Music Button");
        // Swaps 0 and 1, the value the tap should leave behind.
        const int mfx = 1 - c.mfx;
        EXPECT_EQ(Prefs::GetInt("Mfx", -1), mfx);
        EXPECT_EQ(SpriteOf("Music Button"), mfx ? musicOff : musicOn);
        EXPECT_EQ(music->isPlaying(), mfx == 0);

        // Sound clicks only when it is on after the tap.
        h_->SoundsPlayed();
        Tap("Sound Button");
        const int sfx = 1 - c.sfx;
        EXPECT_EQ(Prefs::GetInt("Sfx", -1), sfx);
        EXPECT_EQ(SpriteOf("Sound Button"), sfx ? soundOff : soundOn);
        // Starting from Sfx 0 the tap stores 1 and nothing sounds; starting from 1 it stores 0 and
        // one click is heard.
        EXPECT_EQ(h_->SoundsPlayed().size(), sfx ? 0u : 1u);

        // Leaving and returning shows that the pictures come from the stored flags and not from
        // the objects of the first visit.
        ASSERT_TRUE(h_->LoadScene("Probe End"));
        ASSERT_TRUE(Visit());
        EXPECT_EQ(SpriteOf("Music Button"), mfx ? musicOff : musicOn);
        EXPECT_EQ(SpriteOf("Sound Button"), sfx ? soundOff : soundOn);
        EXPECT_EQ(music->isPlaying(), mfx == 0);
    }
}

TEST_F(MainMenuTest, RateAndTheStoreListingOpenTheirAddresses) {
    ASSERT_TRUE(VisitAccepted());
    h_->SoundsPlayed();
    Tap("Rate Button");
    EXPECT_EQ(h_->SoundsPlayed().size(), 1u);
    ASSERT_TRUE(game::AnswerGate());
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{Config::Get("storePage")});
    // The button goes to the gate directly and does not bring up the dialog that follows a return
    // from play.
    EXPECT_FALSE(Shown("Rate Dialog"));

    // Called on the component, without a tap on any button.
    h_->Find("SceneManager")->GetComponent<game::MainMenuScene>()->MoreGamesClicked();
    EXPECT_EQ(h_->SoundsPlayed().size(), 1u);
    ASSERT_TRUE(game::AnswerGate());
    // Opened addresses add up within a run, so only the last one belongs to this call.
    EXPECT_EQ(Application::openedUrls().back(), Config::Get("makerStoreListing"));
}

TEST_F(MainMenuTest, PlayClicksAndHeadsForTheTable) {
    // While the table is not in the build list the scene manager says so and the menu stays.
    const bool tableBuilt = engine::SceneManager::SceneExists("Selection Scene");
    for (int muted : {0, 1}) {
        SCOPED_TRACE(engine::Str("Sfx ", muted));
        Fresh();
        Prefs::SetInt("Sfx", muted);
        ASSERT_TRUE(VisitAccepted());
        h_->SoundsPlayed();
        // Taken before the tap, so that just the one new error is counted below.
        const int errors = engine::Log::ErrorCount();
        if (!tableBuilt) engine::Log::ExpectError("\"Selection Scene\": no such scene");
        Tap("Play Button");
        // The scene change, or the error in its place, is looked for only after a frame has run.
        h_->Frame();
        const auto sounds = h_->SoundsPlayed();
        if (muted) {
            EXPECT_TRUE(sounds.empty());
        } else {
            ASSERT_FALSE(sounds.empty());
            // Only the first sound is checked, as the scene that follows may add its own.
            EXPECT_NE(sounds[0].find("button_click"), std::string::npos);
        }
        if (tableBuilt) {
            EXPECT_EQ(engine::SceneManager::activeSceneName(), "Selection Scene");
        } else {
            EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
            EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenuScene");
        }
    }
}

// Inherits the menu's fixture because the panel's script sits on a button of that scene.
class MoreGamesTest : public MainMenuTest {
protected:
    // Has no null checks, so the menu scene must be loaded first.
    game::MoreGamesScript* Panel() {
        return h_->Find("More Games Button")->GetComponent<game::MoreGamesScript>();
    }
};

TEST_F(MoreGamesTest, TheButtonCyclesItsIconsFromTheSecond) {
    const std::vector<engine::Sprite> three = {engine::Sprite("a"), engine::Sprite("b"), engine::Sprite("c")};
    struct Case {
        const char* name;
        std::vector<engine::Sprite> icons;
        std::vector<std::string> shown;  // at the start, then every 0.85 s
    };
    const Case cases[] = {
        {"three", three, {"b", "c", "a", "b"}},
        {"one", {engine::Sprite("a")}, {"a", "a", "a"}},
        {"none", {}, {"sprites/ui/game_icon_cupcake", "sprites/ui/game_icon_cupcake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prefs::SetInt("PP Accepted", 1);
        ASSERT_TRUE(h_->LoadScene("MainMenuScene"));
        // Set between load and first frame, as the script picks its first icon when it starts.
        Panel()->icons = c.icons;
        h_->Frame();
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(engine::Str("call ", i + 1));
            if (i > 0) h_->Advance(0.85);
            EXPECT_EQ(SpriteOf("More Games Button"), c.shown[i]);
        }
    }
}

TEST_F(MoreGamesTest, OpeningSlidesThePanelInAndClosingSlidesItOut) {
    ASSERT_TRUE(VisitAccepted());
    EXPECT_FALSE(Shown("More Games UI"));
    h_->SoundsPlayed();
    Tap("More Games Button");
    EXPECT_EQ(h_->SoundsPlayed().size(), 1u);
    ASSERT_TRUE(game::AnswerGate());
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{Config::Get("makerStoreListing")});
    ASSERT_TRUE(Shown("More Games UI"));
    // The panel travels from -950 to 0. After 0.1 s it is strictly between, so it slides rather
    // than jumps, and by 0.6 s it has landed.
    h_->Advance(0.1);
    EXPECT_LT(LocalY("More Games UI"), 0);
    EXPECT_GT(LocalY("More Games UI"), -950);
    h_->Advance(0.5);
    EXPECT_FLOAT_EQ(LocalY("More Games UI"), 0);

    // The list is put back where it starts once the panel has gone.
    h_->Find("Scroll")->transform()->SetAnchoredPosition({120, 0});
    Tap("Close Button");
    EXPECT_EQ(h_->SoundsPlayed().size(), 1u);
    // Still there at 0.4 s with the list untouched; at 0.6 s it is hidden, back at -950, and the
    // list is at 0 again.
    h_->Advance(0.4);
    EXPECT_TRUE(Shown("More Games UI"));
    EXPECT_EQ(h_->Find("Scroll")->transform()->anchoredPosition().x, 120);
    h_->Advance(0.2);
    EXPECT_FALSE(Shown("More Games UI"));
    EXPECT_FLOAT_EQ(LocalY("More Games UI"), -950);
    EXPECT_EQ(h_->Find("Scroll")->transform()->anchoredPosition().x, 0);

    // Open again straight after a close: the closing slide's end must not hide it.
    Tap("More Games Button");
    ASSERT_TRUE(game::AnswerGate());
    h_->Advance(0.2);  // in reach of a finger
    Tap("Close Button");
    h_->Advance(0.1);
    Tap("More Games Button");
    ASSERT_TRUE(game::AnswerGate());
    // The panel was reopened 0.1 s into its closing slide. A full second runs well past the moment
    // when that slide would have hidden it.
    h_->Advance(1);
    EXPECT_TRUE(Shown("More Games UI"));
    EXPECT_FLOAT_EQ(LocalY("More Games UI"), 0);
}

TEST_F(MoreGamesTest, EachGameOpensItsOwnStoreLink) {
    ASSERT_TRUE(VisitAccepted());
    Tap("More Games Button");
    ASSERT_TRUE(game::AnswerGate());
    // Lets the panel finish sliding in, so the game buttons are in place for the taps.
    h_->Advance(0.6);
    const std::vector<std::string> links = Config::GetList("moreGames");
    ASSERT_EQ(links.size(), 3u);
    std::vector<std::string> opened;
    for (const char* game : {"Game 1", "Game 2", "Game 3"}) {
        h_->SoundsPlayed();
        Tap(game);
        EXPECT_EQ(h_->SoundsPlayed().size(), 1u) << game;
        ASSERT_TRUE(::game::AnswerGate()) << game;
        opened.push_back(Application::openedUrls().back());
    }
    // Compares in order, so two buttons with swapped links would fail.
    EXPECT_EQ(opened, links);
}

TEST_F(MoreGamesTest, AGameLinkIsAnAddressOrASetting) {
    ASSERT_TRUE(VisitAccepted());
    struct Case {
        const char* link;
        std::string opens;  // empty: nothing, and the error below
        const char* error;
    };
    // A link may be an address, a setting's name or one entry of a list setting. The list has
    // three entries, so [2] is the last and [3] is past the end. An index that is a word or
    // negative is refused in its form, with a different message.
    const Case cases[] = {
        {"https://example.org/a-game", "https://example.org/a-game", nullptr},
        {"moreGames[2]", Config::GetList("moreGames")[2], nullptr},
        {"storePage", Config::Get("storePage"), nullptr},
        {"moreGames[3]", "", "\"moreGames[3]\": the setting \"moreGames\""},
        {"moreGames[one]", "", "\"moreGames[one]\" is neither an address nor a setting"},
        {"moreGames[-1]", "", "\"moreGames[-1]\" is neither an address nor a setting"},
        {"noSuchSetting", "", "noSuchSetting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The loop stays in one run where addresses and errors add up, so each case is measured
        // against the counts before it.
        const size_t before = Application::openedUrls().size();
        const int errors = engine::Log::ErrorCount();
        if (c.error) engine::Log::ExpectError(c.error);
        Panel()->GameClicked(c.link);
        if (c.error) {
            EXPECT_FALSE(game::AnswerGate()) << "a link that is no address asks no grown-up";
            EXPECT_GT(engine::Log::ErrorCount(), errors);
            EXPECT_EQ(Application::openedUrls().size(), before);
        } else {
            ASSERT_TRUE(game::AnswerGate());
            ASSERT_EQ(Application::openedUrls().size(), before + 1);
            EXPECT_EQ(Application::openedUrls().back(), c.opens);
        }
    }
}

}  // namespace
