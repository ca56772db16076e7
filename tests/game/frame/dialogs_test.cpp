/*
 * Drives the dialogs of the "Dialogs Lab" scene through real button taps and checks what the
 * player would notice: which panel is up, whether sound is paused, how fast time runs and where a
 * Yes leads. The fixture loads the scene with chosen addresses for the store page and the internet
 * probe. By default the probe points at a closed port, so the game counts as offline; a derived
 * fixture starts a local server first and passes its address instead. Scene loads replace the
 * dialogs component, so a pointer kept from before a load has to be looked up again.
 */
#include "game/frame/dialogs_script.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "tests/game/frame/fake_ads.h"
#include "tests/game/frame/gate_answer.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/notice.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/show_toast.h"
#include "tests/support/asset_root.h"
#include "tests/support/harness.h"
#include "tests/support/local_web_server.h"

namespace {

using engine::Application;
using engine::Audio;
using engine::GameObject;
using engine::Time;
using game::Constants;
using game::DialogsScript;

using AnsweringServer = support::LocalWebServer;
using support::ClosedPortUrl;

constexpr const char* kStorePage = "https://example.com/dialogs-test/store";

// The game's assets with the addresses the test chooses.
std::vector<std::pair<std::string, std::string>> Addresses(const std::string& probeUrl) {
    // The values are JSON text rather than bare strings, so dump() adds the quotes and any
    // escapes.
    return {{"storePage", nlohmann::json(kStorePage).dump()}, {"internetProbe", nlohmann::json(probeUrl).dump()}};
}

// The lab scene: the dialogs template under a canvas with a button per panel, "Sfx" and "Toast".
class DialogsTest : public testing::Test {
protected:
    explicit DialogsTest(const std::string& probeUrl = ClosedPortUrl())
        : assets_(Addresses(probeUrl)), h_(assets_.options()) {}

    void SetUp() override {
        // The game state is cleared before the scene loads, so its scripts start from no dish
        // done.
        Constants::Reset();
        ASSERT_TRUE(h_.LoadScene("Dialogs Lab"));
        h_.Frame();
        dialogs_ = Dialogs();
        ASSERT_NE(dialogs_, nullptr);
    }
    void TearDown() override { Constants::Reset(); }

    DialogsScript* Dialogs() {
        GameObject* go = h_.Find("Canvas/Dialogs");
        return go ? go->GetComponent<DialogsScript>() : nullptr;
    }
    GameObject* Panel(const std::string& name) { return h_.Find("Canvas/Dialogs/" + name); }
    // A panel that went with its scene is not shown either.
    bool Shown(const std::string& name) {
        // A null result counts as not shown, which lets tests ask about a panel after its scene
        // has been left.
        GameObject* go = engine::Driver::Find("Canvas/Dialogs/" + name);
        return go && go->activeInHierarchy();
    }
    void Tap(const std::string& object) {
        std::string why;
        // A tap that cannot be made is recorded with its reason, but the test goes on.
        EXPECT_TRUE(h_.driver().Tap(object, why)) << why;
    }
    void TapYes(const std::string& panel) { Tap("Canvas/Dialogs/" + panel + "/Panel/Yes Button"); }
    void TapNo(const std::string& panel) { Tap("Canvas/Dialogs/" + panel + "/Panel/No Button"); }
    // After a button: the panel is gone and time and sound run again.
    void ExpectClosed(const std::string& panel) {
        EXPECT_FALSE(Shown(panel)) << panel;
        EXPECT_FALSE(Audio::paused()) << panel;
        // The scale must be exactly 1, not whatever it was before the panel opened.
        EXPECT_EQ(Time::timeScale(), 1.0f) << panel;
    }
    std::string NoticeText() {
        std::string text;
        float alpha = 0;
        // An empty string stands for no notice on the screen.
        return engine::Notice::Current(text, alpha) ? text : "";
    }

    // Members are built in this order and the harness takes its options from the asset root, so
    // assets_ must stay ahead of h_. Destruction runs the other way, and the harness goes before
    // its assets.
    support::AssetRoot assets_;
    support::Harness h_;
    DialogsScript* dialogs_ = nullptr;
};

TEST_F(DialogsTest, StartsWithEveryPanelHidden) {
    for (const char* panel :
         {"Main Menu Dialog", "Restart Dialog", "Rate Dialog", "Exit Dialog", "Watch Video Dialog"})
        EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_EQ(dialogs_->visible(), nullptr);
    EXPECT_FALSE(Audio::paused());
}

TEST_F(DialogsTest, AnotherPanelReplacesTheShownOneAndAudioStaysPausedUntilAButton) {
    Tap("Home Button");
    EXPECT_TRUE(Shown("Main Menu Dialog"));
    EXPECT_TRUE(Audio::paused());

    // The backdrop takes the tap: the restart opener under it is not reached.
    Tap("Restart Button");
    EXPECT_TRUE(Shown("Main Menu Dialog"));
    EXPECT_FALSE(Shown("Restart Dialog"));

    // The settings menu can still ask for another panel: it takes the place of the first.
    dialogs_->ShowRestartDialog();
    EXPECT_FALSE(Shown("Main Menu Dialog"));
    EXPECT_TRUE(Shown("Restart Dialog"));
    EXPECT_EQ(dialogs_->visible(), Panel("Restart Dialog"));
    // A whole second passes to show that closing the first panel did not set the sound going again
    // later.
    h_.Advance(1);
    EXPECT_TRUE(Audio::paused());

    TapNo("Restart Dialog");
    ExpectClosed("Restart Dialog");
    EXPECT_FALSE(Shown("Main Menu Dialog"));
    EXPECT_EQ(dialogs_->visible(), nullptr);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Dialogs Lab");
}

TEST_F(DialogsTest, NoRestoresNormalTimeWhetherOrNotTheGameWasPaused) {
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    // The rows share one loaded scene, and each No leaves time at 1 for the next row. The 0.25 row
    // shows that closing sets normal time instead of restoring the earlier scale.
    const Case cases[] = {
        {"paused by its button", [&] { Tap("Pause Button"); }},
        {"slowed elsewhere", [] { Time::SetTimeScale(0.25f); }},
        {"never paused", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Buttons still answer at time scale 0.
        Tap("Exit Button");
        ASSERT_TRUE(Shown("Exit Dialog"));
        TapNo("Exit Dialog");
        ExpectClosed("Exit Dialog");
        // The Exit panel is the one used here, so its No must also leave the game running.
        EXPECT_FALSE(Application::quitRequested());
    }
}

TEST_F(DialogsTest, PauseStopsScaledTimeOnly) {
    Tap("Pause Button");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Read after the tap, so the half second that follows must add nothing to it. Sound goes on,
    // because this button stops the clock without opening a panel.
    const float scaled = Time::time();
    h_.Advance(0.5);
    EXPECT_EQ(Time::time(), scaled);
    EXPECT_FALSE(Audio::paused());
}

TEST_F(DialogsTest, EachYesButtonClosesItsPanelAndDoesItsAction) {
    struct Case {
        const char* opener;
        const char* panel;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Home Button", "Main Menu Dialog",
         [&] {
             // The destination is stored by the tap itself, while the move to LoadingScene is seen
             // after the next frame.
             EXPECT_EQ(Constants::nextScene, "MainMenuScene");
             h_.Frame();
             EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoadingScene");
         }},
        {"Rate Button", "Rate Dialog",
         [] {
             EXPECT_TRUE(Application::openedUrls().empty()) << "the store page opened before a grown-up said so";
             // The store page waits behind the parental gate. AnswerGate returns false when no
             // gate came up, so this also proves that one did.
             ASSERT_TRUE(game::AnswerGate());
             EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{kStorePage});
         }},
        {"Exit Button", "Exit Dialog", [] { EXPECT_TRUE(Application::quitRequested()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Each row needs a fresh load, since the first one leaves for another scene. dialogs_ was
        // found before this load, so the loop reaches the panels by path.
        ASSERT_TRUE(h_.LoadScene("Dialogs Lab"));
        h_.Frame();
        Tap(c.opener);
        ASSERT_TRUE(Shown(c.panel));
        TapYes(c.panel);
        ExpectClosed(c.panel);
        c.check();
    }
}

TEST_F(DialogsTest, RestartReloadsThisSceneDirectlyAndKeepsTheGameState) {
    Constants::teaDone = true;
    Constants::allItemsDone = true;
    Constants::nextScene = "Tea Making Scene";
    Constants::showAdOnLoad = true;
    // The Ref turns false once its object is destroyed, which is how the test tells a real reload
    // from a scene left standing. A raw pointer could not be asked.
    engine::Ref<GameObject> oldDialogs = h_.Find("Canvas/Dialogs");
    std::vector<std::string> loaded;
    engine::SceneManager::AddSceneLoadedListener(
        [&](const std::string& name, int) { loaded.push_back(name); });

    Tap("Restart Button");
    TapYes("Restart Dialog");
    ExpectClosed("Restart Dialog");
    h_.Frame();

    // One entry means the scene was loaded once and directly, without a pass through LoadingScene.
    EXPECT_EQ(loaded, std::vector<std::string>{"Dialogs Lab"});
    EXPECT_FALSE(oldDialogs) << "the scene was not loaded again";
    EXPECT_FALSE(Shown("Restart Dialog"));
    EXPECT_TRUE(Constants::teaDone);
    EXPECT_TRUE(Constants::allItemsDone);
    EXPECT_EQ(Constants::nextScene, "Tea Making Scene");
    EXPECT_TRUE(Constants::showAdOnLoad);
}

TEST_F(DialogsTest, RateFromAButtonElsewhereOpensTheStorePageAtOnce) {
    // Called directly, with no panel opened first, so there is no paused sound and no visible
    // panel to clean up.
    dialogs_->RateClicked();
    ASSERT_TRUE(game::AnswerGate());
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(Audio::paused());
    EXPECT_EQ(dialogs_->visible(), nullptr);
}

TEST_F(DialogsTest, WithoutInternetTheVideoPanelStaysShutAndTheNoticeSaysWhy) {
    bool ran = false;
    // The probe is answered within the call: the checks below run without a frame in between.
    dialogs_->ShowWatchVideoDialog([&] { ran = true; });
    EXPECT_FALSE(Shown("Watch Video Dialog"));
    EXPECT_FALSE(Audio::paused());
    EXPECT_EQ(NoticeText(), "Error! Internet not Connected");
    EXPECT_EQ(h_.Find("Toast")->GetComponent<game::ShowToast>()->toastString,
              "Error! Internet not Connected");
    EXPECT_FALSE(ran);
}

TEST_F(DialogsTest, WithoutInternetOrToastNothingOpens) {
    engine::Destroy(h_.Find("Toast"));
    // The frame lets the destruction take effect before the button looks for the toast.
    h_.Frame();
    Tap("Video Button");
    EXPECT_FALSE(Shown("Watch Video Dialog"));
    EXPECT_FALSE(Audio::paused());
    EXPECT_EQ(NoticeText(), "");
}

TEST_F(DialogsTest, APanelThatIsNotSetIsAnErrorNamingTheField) {
    dialogs_->exitDialog = nullptr;
    // The expectation gives part of the message; the full list below also pins the object path in
    // front of it and that nothing else was logged.
    engine::Log::ExpectError("DialogsScript.exitDialog is not set");
    dialogs_->ShowExitDialog();
    EXPECT_EQ(engine::Log::Errors(),
              std::vector<std::string>{"Canvas/Dialogs: DialogsScript.exitDialog is not set"});
    EXPECT_FALSE(Shown("Exit Dialog"));
    EXPECT_FALSE(Audio::paused());
}

// Up before the scene, so that its address can go into the settings.
struct WithServer {
    AnsweringServer server;
};

// The probe answers: the video panel opens.
class DialogsOnlineTest : private WithServer, public DialogsTest {
protected:
    // Bases are built in the order they are listed, so WithServer's server is up when its address
    // is passed on. With DialogsTest first, Url() would be called on a member not yet built.
    DialogsOnlineTest() : DialogsTest(server.Url()) {}
    AnsweringServer& Server() { return server; }
};

TEST_F(DialogsOnlineTest, TheVideoPanelOpensAndItsYesOnlyClosesWithoutAds) {
    // Counting from here makes the check about this one call: one opening, one probe.
    const int before = Server().requests();
    bool ran = false;
    dialogs_->ShowWatchVideoDialog([&] { ran = true; });
    EXPECT_EQ(Server().requests(), before + 1);
    EXPECT_TRUE(Shown("Watch Video Dialog"));
    EXPECT_TRUE(Audio::paused());
    EXPECT_EQ(NoticeText(), "");

    // Guards the premise of the test. With no ads manager there is no video to watch, so Yes
    // closes the panel and the reward callback must not run.
    ASSERT_FALSE(engine::GameObject::Find("AdsManager"));
    TapYes("Watch Video Dialog");
    ExpectClosed("Watch Video Dialog");
    EXPECT_FALSE(ran);
}

TEST_F(DialogsOnlineTest, TheVideoPanelsYesHandsTheCallbackToTheAds) {
    // Created before the load and marked to survive it, so the new scene's dialogs can find it as
    // they start.
    game::FakeAds* ads = game::FakeAds::Create();
    h_.LoadScene("Dialogs Lab");  // the facade is found when the scene starts
    h_.Frame();
    // The load replaced the component that SetUp found.
    dialogs_ = h_.Find("Dialogs")->GetComponent<game::DialogsScript>();
    bool ran = false;
    dialogs_->ShowWatchVideoDialog([&] { ran = true; });
    TapYes("Watch Video Dialog");
    ExpectClosed("Watch Video Dialog");
    EXPECT_EQ(ads->videosAsked, 1);
    // Calling an empty std::function throws, so the callback is checked first. Yes only hands it
    // over: ran turns true when the test plays the part of the finished video.
    ASSERT_TRUE(ads->videoSuccess);
    ads->videoSuccess();
    EXPECT_TRUE(ran);
}

}  // namespace
