/*
 * Drives the shared frame of a playing scene: the settings menu that unfolds and folds, the stored
 * music and sound switches, the camera panel, and the next and back buttons that lead to other
 * scenes. The tests either tap through the driver, which also proves that a button is bound and
 * reachable, or call the click handlers directly when the timing or the order of calls is the
 * point. The menu ignores clicks for a short lock after each one, so tests that use it again let
 * that time pass first. Reading the played sounds also empties the list, so earlier sounds are
 * drained before a sound is judged.
 */
#include "game/frame/settings_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/decoration/screen_shot_script.h"
#include "game/frame/constants.h"
#include "game/frame/dialogs_script.h"
#include "game/labs/frame_lab.h"
#include "game/frame/music.h"
#include "tests/game/frame/fake_ads.h"
#include "tests/game/frame/gate_answer.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using game::Constants;
using game::FrameLab;
using game::SettingsButton;

// Half a unit of slack for anchored positions, small beside the menu's steps of 100.
constexpr float kEps = 0.5f;

// Matches a part of the sound's name, so a check can name one sound or a whole folder such as
// "Voice overs/".
bool Played(const std::vector<std::string>& sounds, const std::string& fragment) {
    return std::any_of(sounds.begin(), sounds.end(),
                       [&](const std::string& s) { return s.find(fragment) != std::string::npos; });
}

// The frame lab: the shared frame over a kitchen, its settings button in the top left.
class FrameLabTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::Reset();
        Load();
    }
    void TearDown() override { Constants::Reset(); }

    // Also used in the middle of a test to stand for leaving and coming back. The pointers are
    // fetched anew because the old scene's objects go with it, and the sounds made while loading
    // are thrown away at the end.
    void Load() {
        ASSERT_TRUE(h.LoadScene("Frame Lab"));
        h.Frame();
        settings = h.Find("Settings Button")->GetComponent<SettingsButton>();
        lab = h.Find("SceneManager")->GetComponent<FrameLab>();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(lab, nullptr);
        h.SoundsPlayed();
    }
    void Tap(const std::string& object) {
        std::string why;
        EXPECT_TRUE(h.driver().Tap(object, why)) << why;
    }
    Vec2 Anchored(const std::string& object) { return h.Find(object)->transform()->anchoredPosition(); }
    // Past the fade and past any lock.
    void Settle() { h.Advance(0.6); }

    support::Harness h;
    SettingsButton* settings = nullptr;
    FrameLab* lab = nullptr;
};

// Where a menu entry should stand once unfolded, as an offset from its folded place, so the test
// does not depend on where the menu itself is laid out.
struct MenuMove {
    const char* button;
    float dx, dy;  // after opening, from the folded place
};
// Music, sound and the globe unfold to the right, the rest down a column.
constexpr MenuMove kMenu[] = {
    {"Music Button", 100, 0},    {"Sound Button", 200, 0},   {"Language Button", 300, 0}, {"Home Button", 0, -100},
    {"Restart Button", 0, -200}, {"Camera Button", 0, -300}, {"Rate Button", 0, -400},
    {"Social Button", 0, -500},
};

TEST_F(FrameLabTest, EverySceneOpensWithAHalfSecondFadeFromBlack) {
    // Loaded again because set-up has already run a frame, and the fade is to be followed from its
    // start.
    ASSERT_TRUE(h.LoadScene("Frame Lab"));
    GameObject* cover = h.Find("Black Cover");
    auto* image = cover->GetComponent<engine::Image>();
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());
    EXPECT_FALSE(h.Find("Back Button")->activeSelf());
    h.Advance(0.25);
    // Half of the 0.5 s fade has passed, so the cover is half transparent. The next 0.27 s bring
    // the total to 0.52 s, just past its end.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(cover->activeSelf());
    h.Advance(0.27);
    EXPECT_FALSE(cover->activeSelf());
    // Opaque again for the cover on next.
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.r, 1);
}

TEST(SettingsButtonScreen, NextButtonMirrorsTheSettingsButtonOnAnyWidth) {
    // Two widths, because a next button placed at a fixed distance from the centre could match on
    // one screen and be off on the other.
    for (int width : {1280, 1600}) {
        SCOPED_TRACE(width);
        engine::DriveOptions options;
        options.width = width;
        support::Harness h(options);
        ASSERT_TRUE(h.LoadScene("Frame Lab"));
        h.Frame();
        engine::Transform* settings = h.Find("Settings Button")->transform();
        engine::Transform* next = h.Find("Next Button")->transform();
        EXPECT_NEAR(next->position().x, -settings->position().x, 1e-3);
        EXPECT_NEAR(next->position().y, settings->position().y, 1e-3);
        // In the top right corner, as far in as the settings button is in the top left.
        EXPECT_NEAR(next->anchoredPosition().x, -settings->anchoredPosition().x, 0.01);
        EXPECT_NEAR(next->anchoredPosition().y, settings->anchoredPosition().y, 0.01);
    }
}

// A settings button built by hand, without the frame around it.
TEST(SettingsButtonErrors, MissingPartsAreNamedAndLeaveTheButtonAsItWas) {
    support::Harness h;
    ASSERT_TRUE(h.LoadScene("Frame Lab"));
    GameObject* go = GameObject::Create("Bare Settings");
    auto* bare = go->AddComponent<SettingsButton>();
    h.Frame();

    engine::Log::ExpectError("\"Bare Settings\": needs its menu buttons and 3 more children, has 0");
    bare->SettingsClicked();
    // A click that cannot be carried out must change nothing: neither the open state nor the lock,
    // or the button would refuse later clicks for a menu that never moved.
    EXPECT_FALSE(bare->menuOpen());
    EXPECT_TRUE(bare->clickable());

    engine::Log::ExpectError("\"Bare Settings\": CamerClicked without screenShot");
    bare->CamerClicked();
    // The camera panel is what brings the settings button back, so without one the button must not
    // hide itself.
    EXPECT_TRUE(go->activeSelf());

    engine::Log::ExpectError("\"Bare Settings\": ShowNextButton without nextButton");
    bare->ShowNextButton("Frame Lab", true);
    // The target is kept even though there is no button to show for it.
    EXPECT_EQ(bare->storedNextScene(), "Frame Lab");
}

TEST_F(FrameLabTest, MenuUnfoldsAndFoldsBackToHiddenButtons) {
    Settle();
    std::vector<Vec2> folded;
    // Taken while the menu is folded, as the base for both directions: the offsets are added to it
    // after opening, and the entries must be back on it after closing.
    for (const MenuMove& m : kMenu) folded.push_back(Anchored(m.button));
    const Vec2 back = Anchored("Back Button");
    auto* face = h.Find("Canvas/Frame/Settings Button/Face")->GetComponent<engine::Image>();

    Tap("Settings Button");
    EXPECT_TRUE(Played(h.SoundsPlayed(), "button_click"));
    EXPECT_TRUE(settings->menuOpen());
    EXPECT_EQ(face->sprite.path(), "sprites/ui/settings_button_pressed");
    // The movement is over by now, although the lock on the button still has some time to run.
    h.Advance(0.3);
    for (size_t i = 0; i < std::size(kMenu); ++i) {
        SCOPED_TRACE(kMenu[i].button);
        EXPECT_TRUE(h.Find(kMenu[i].button)->activeSelf());
        const Vec2 at = Anchored(kMenu[i].button);
        EXPECT_NEAR(at.x, folded[i].x + kMenu[i].dx, kEps);
        EXPECT_NEAR(at.y, folded[i].y + kMenu[i].dy, kEps);
    }
    // Below the five in the column, hidden or not.
    EXPECT_FALSE(h.Find("Back Button")->activeSelf());
    // The five entries of the column take 100 units each and 6 more are left as a gap, so the back
    // button moves down by 506 to stay clear of the menu.
    EXPECT_NEAR(Anchored("Back Button").y, back.y - (5 * 100 + 6), kEps);

    // Together with the 0.3 s above this makes 0.5 s since the tap, which is past the lock, so the
    // next tap is accepted.
    h.Advance(0.2);
    Tap("Settings Button");
    EXPECT_FALSE(settings->menuOpen());
    EXPECT_EQ(face->sprite.path(), "sprites/ui/settings_button");
    h.Advance(0.1);
    // Still on their way home.
    EXPECT_TRUE(h.Find("Social Button")->activeSelf());
    // The entries are switched off only once they are home: still active 0.1 s after the tap and
    // hidden at 0.3 s.
    h.Advance(0.2);
    for (size_t i = 0; i < std::size(kMenu); ++i) {
        SCOPED_TRACE(kMenu[i].button);
        EXPECT_FALSE(h.Find(kMenu[i].button)->activeSelf());
        EXPECT_NEAR(Anchored(kMenu[i].button).x, folded[i].x, kEps);
        EXPECT_NEAR(Anchored(kMenu[i].button).y, folded[i].y, kEps);
    }
    EXPECT_NEAR(Anchored("Back Button").y, back.y, kEps);
}

TEST_F(FrameLabTest, TapsWithinTheLockAreIgnored) {
    Settle();
    settings->SettingsClicked();
    const Vec2 music = Anchored("Music Button");
    // The unfolding has ended but the lock has not, so this catches a lock that is released
    // together with the movement.
    h.Advance(0.38);
    EXPECT_FALSE(settings->clickable());
    settings->SettingsClicked();
    EXPECT_TRUE(settings->menuOpen());
    h.Advance(0.1);
    // The ignored click left no trace: at 0.48 s the entry stands at its unfolded place and was
    // not sent home.
    EXPECT_NEAR(Anchored("Music Button").x, music.x + 100, kEps);

    // The lock is over: the same tap folds the menu.
    EXPECT_TRUE(settings->clickable());
    settings->SettingsClicked();
    EXPECT_FALSE(settings->menuOpen());
    h.Advance(0.3);
    EXPECT_NEAR(Anchored("Music Button").x, music.x, kEps);
    EXPECT_FALSE(h.Find("Music Button")->activeSelf());
}

// One row for each switch, so both go through the same steps. The click is a plain function
// pointer, which the lambdas in the table can become because they capture nothing.
struct Toggle {
    const char* name;
    void (*click)(SettingsButton&);
    const char* key;
    const char* image;
    const char* onSprite;
    const char* offSprite;
};
const Toggle kToggles[] = {
    {"music", [](SettingsButton& s) { s.MusicClicked(); }, "Mfx",
     "Canvas/Frame/Settings Button/Music Button/Icon", "sprites/ui/icon_music_on",
     "sprites/ui/icon_music_off"},
    {"sound", [](SettingsButton& s) { s.SoundClicked(); }, "Sfx",
     "Canvas/Frame/Settings Button/Sound Button/Icon", "sprites/ui/icon_sound_on",
     "sprites/ui/icon_sound_off"},
};

TEST_F(FrameLabTest, TogglesAreStoredAndShownAgainAfterAReload) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.name);
        // Looks the icon up at each call, since a reload replaces the object and a kept pointer
        // would be stale.
        auto sprite = [&] { return h.Find(t.image)->GetComponent<engine::Image>()->sprite.path(); };
        EXPECT_EQ(sprite(), t.onSprite);
        t.click(*settings);
        // The stored value means "off": 1 after the first click and 0 after the second. The
        // default of -1 would show that nothing had been stored.
        EXPECT_EQ(engine::Prefs::GetInt(t.key, -1), 1);
        EXPECT_EQ(sprite(), t.offSprite);

        // After the reload the icon can only come from the stored value, and settings now points
        // at the new scene's button, which takes the next click.
        Load();
        EXPECT_EQ(sprite(), t.offSprite);
        t.click(*settings);
        EXPECT_EQ(engine::Prefs::GetInt(t.key, -1), 0);
        EXPECT_EQ(sprite(), t.onSprite);
        Load();
        EXPECT_EQ(sprite(), t.onSprite);
    }
}

TEST_F(FrameLabTest, SoundClickIsHeardOnlyWhenSoundComesOn) {
    settings->SoundClicked();
    // The switch takes effect before the click sound is played, so turning sound off is silent and
    // turning it on is heard at once.
    EXPECT_TRUE(h.SoundsPlayed().empty());
    settings->SoundClicked();
    EXPECT_TRUE(Played(h.SoundsPlayed(), "button_click"));
}

TEST_F(FrameLabTest, MusicToggleStopsAndRestartsTheKeptMusic) {
    GameObject* kept = game::Music::Create();
    ASSERT_NE(kept, nullptr);
    // The music object must survive this load, as its source is used below. The load also drains
    // the sounds, so the click that is found comes from the button.
    Load();
    auto* source = kept->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source->isPlaying());
    settings->MusicClicked();
    // Stopping the music does not silence the click, because the two switches are separate.
    EXPECT_TRUE(Played(h.SoundsPlayed(), "button_click"));
    EXPECT_FALSE(source->isPlaying());
    settings->MusicClicked();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(FrameLabTest, MenuEntriesReachTheDialogsAndTheSocialPage) {
    Settle();
    auto* dialogs = h.Find("Dialogs")->GetComponent<game::DialogsScript>();
    struct Entry {
        const char* button;
        const char* dialog;
    } entries[] = {{"Home Button", "Main Menu Dialog"}, {"Restart Button", "Restart Dialog"}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.button);
        Tap("Settings Button");
        h.Advance(0.45);
        Tap(e.button);
        EXPECT_TRUE(Played(h.SoundsPlayed(), "button_click"));
        ASSERT_NE(dialogs->visible(), nullptr);
        EXPECT_EQ(dialogs->visible()->name(), e.dialog);
        // Closes the dialog so that the settings button can be tapped again. That tap folds the
        // menu, and the 0.45 s wait outlasts the lock, so the next entry starts from a closed
        // menu.
        dialogs->NoClicked();
        Tap("Settings Button");
        h.Advance(0.45);
    }

    settings->FBLikeClicked();
    // Each link waits behind the gate, and a second request would replace the first, so every one
    // is answered before the next is made.
    ASSERT_TRUE(game::AnswerGate());
    settings->RateClicked();
    ASSERT_TRUE(game::AnswerGate());
    const auto& urls = engine::Application::openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], engine::Config::Get("socialPage"));
    EXPECT_EQ(urls[1], engine::Config::Get("storePage"));
}

// One way of calling ShowNextButton. The last flag chooses the call without the voice-over
// argument, which must behave as if the voice-over had not been asked for.
struct NextShow {
    const char* name;
    bool animate;
    bool voiceOver;
    bool threeArgs;
};
constexpr NextShow kShows[] = {
    {"animated", true, false, false},
    {"animated with voice-over", true, true, true},
    {"animated, voice-over not asked", true, false, true},
    {"plain", false, false, false},
    {"plain, voice-over asked", false, true, true},
};

TEST_F(FrameLabTest, ShowNextButtonWithAndWithoutAnimation) {
    game::FakeAds* ads = game::FakeAds::Create();
    for (const NextShow& s : kShows) {
        SCOPED_TRACE(s.name);
        // A fresh scene for each row, so the next button starts hidden and at rest. The fake ads
        // are made once and live through these loads, which is why their count is compared with
        // the one before the call.
        Load();
        Settle();
        h.SoundsPlayed();
        auto* particles = h.Find("Success Particles")->GetComponent<engine::ParticleSystem>();
        GameObject* next = h.Find("Next Button");
        const int hidden = ads->bannersHidden;
        if (s.threeArgs) {
            settings->ShowNextButton("Somewhere Scene", s.animate, s.voiceOver);
        } else {
            settings->ShowNextButton("Somewhere Scene", s.animate);
        }
        EXPECT_EQ(ads->bannersHidden, hidden + 1);
        EXPECT_TRUE(next->activeSelf());
        EXPECT_EQ(settings->storedNextScene(), "Somewhere Scene");
        EXPECT_EQ(particles->isPlaying(), s.animate);
        const auto sounds = h.SoundsPlayed();
        EXPECT_EQ(Played(sounds, "sounds/applause"), s.animate);
        // The voice-over belongs to the celebration: asking for it on a plain show plays nothing.
        EXPECT_EQ(Played(sounds, "Voice overs/"), s.animate && s.voiceOver);
        h.Frame();
        // The pop starts from nothing; a plain show is at full size at once.
        EXPECT_EQ(next->transform()->localScale().x < 0.5f, s.animate);
        h.Advance(0.6);
        EXPECT_NEAR(next->transform()->localScale().x, 1, 1e-3);
    }
}

TEST_F(FrameLabTest, AnotherShowReplacesTheSceneAndPopsAgain) {
    Settle();
    settings->ShowNextButton("First Scene", true);
    // Lets the first pop finish, so the small scale found below can only come from a second one
    // starting over.
    h.Advance(0.6);
    h.SoundsPlayed();
    settings->ShowNextButton("Second Scene", true);
    EXPECT_EQ(settings->storedNextScene(), "Second Scene");
    EXPECT_TRUE(Played(h.SoundsPlayed(), "sounds/applause"));
    h.Frame();
    EXPECT_LT(h.Find("Next Button")->transform()->localScale().x, 0.5f);
}

TEST_F(FrameLabTest, NextRunsTheSceneWorkBeforeStoringTheSceneAndLoading) {
    Settle();
    // A marker to tell the order by: if the lab's own work ran after the target was stored, it
    // would see "Frame Lab" instead of this.
    Constants::nextScene = "Stored Before";
    settings->ShowNextButton("Frame Lab", true);
    h.SoundsPlayed();
    // Called directly: the lab that records the order goes with the scene at the end of the frame.
    settings->NextClicked();
    EXPECT_EQ(lab->nextClicks, 1);
    EXPECT_EQ(lab->sceneStoredAtNextClick, "Stored Before");
    EXPECT_EQ(Constants::nextScene, "Frame Lab");
    EXPECT_TRUE(Played(h.SoundsPlayed(), "button_click"));
    h.Frame();
    // Next only names the target in Constants and goes by way of the loading scene, which reads it
    // from there.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoadingScene");
}

TEST_F(FrameLabTest, TheNextAndBackButtonsAreBoundToTheirClicks) {
    Settle();
    // Shown without animation, so the button is at full size at once and can be tapped straight
    // away.
    settings->ShowNextButton("Help Lab", false);
    Tap("Next Button");
    EXPECT_EQ(Constants::nextScene, "Help Lab");
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoadingScene");

    Load();
    Settle();
    settings->ShowBackButton("Help Lab");
    Tap("Back Button");
    // Back leads straight to its scene, unlike next, which was seen above to stop at the loading
    // scene.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Help Lab");
}

TEST_F(FrameLabTest, NextCoversTheScreenAtOnceEvenDuringTheFade) {
    // Stops within the opening fade, when the cover is at roughly 0.6. If that fade kept its hold
    // on the cover after the click, the cover would stay see-through and then vanish while the
    // next scene was being fetched.
    h.Advance(0.2);
    settings->ShowNextButton("Frame Lab", true);
    settings->NextClicked();
    GameObject* cover = h.Find("Black Cover");
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FLOAT_EQ(cover->GetComponent<engine::Image>()->color.a, 1);
    // The particles started by the animated show are switched off along with the covering.
    EXPECT_FALSE(h.Find("Success Particles")->activeSelf());
}

TEST_F(FrameLabTest, BackLoadsTheStoredSceneDirectly) {
    Settle();
    settings->ShowBackButton("Help Lab");
    EXPECT_TRUE(h.Find("Back Button")->activeSelf());
    // The back target is kept by the button itself, and this test never has to set
    // Constants::nextScene for it.
    EXPECT_EQ(settings->storedPrevScene(), "Help Lab");
    settings->BackClicked();
    EXPECT_EQ(lab->backClicks, 1);
    EXPECT_TRUE(Played(h.SoundsPlayed(), "button_click"));
    h.Frame();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Help Lab");
}

TEST_F(FrameLabTest, BackWithoutASceneSaysSo) {
    engine::Log::ExpectError("BackClicked before ShowBackButton");
    settings->BackClicked();
    // A frame is run because a scene change asked for by the click would only show after it.
    h.Frame();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Frame Lab");
}

TEST_F(FrameLabTest, HideNextAndBackButtons) {
    settings->ShowNextButton("Frame Lab", false);
    settings->ShowBackButton("Frame Lab");
    settings->HideNextButton();
    settings->HideBackButton();
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());
    EXPECT_FALSE(h.Find("Back Button")->activeSelf());
}

TEST_F(FrameLabTest, CameraHidesTheSettingsButtonUntilThePanelCloses) {
    Settle();
    GameObject* button = h.Find("Settings Button");
    GameObject* stuff = h.Find("Snapshot")->GetComponent<game::ScreenShotScript>()->stuff.get();
    // Two rounds, to show that the panel can be opened again after it has been closed. Only the
    // first has to unfold the menu, since hiding the settings button does not fold it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (!settings->menuOpen()) {
            Tap("Settings Button");
            h.Advance(0.45);
        }
        Tap("Camera Button");
        EXPECT_FALSE(button->activeSelf());
        // The settings button goes at once, while the panel is looked for only after a frame has
        // passed.
        h.Frame();
        EXPECT_TRUE(stuff->activeSelf());
        Tap("Cross Button");
        EXPECT_TRUE(button->activeSelf());
        EXPECT_FALSE(stuff->activeSelf());
    }
    // The menu stayed open behind the panel and still folds.
    EXPECT_TRUE(settings->menuOpen());
    Tap("Settings Button");
    EXPECT_FALSE(settings->menuOpen());
}

TEST_F(FrameLabTest, CameraInsideTheLockLeavesTheButtonWorking) {
    Settle();
    settings->SettingsClicked();
    // Well inside the lock, so the settings button is switched off while its release is still to
    // come.
    h.Advance(0.1);
    settings->CamerClicked();
    h.Frame();
    Tap("Cross Button");
    ASSERT_TRUE(h.Find("Settings Button")->activeSelf());
    settings->SettingsClicked();
    // The click was taken although the lock was interrupted. If the lock had stayed in force when
    // the button was hidden, this click would be ignored and the menu would remain open.
    EXPECT_FALSE(settings->menuOpen());
}

}  // namespace
