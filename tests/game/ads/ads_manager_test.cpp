// The ads facade over the adapter and the SDK stand-in: the banner after each load, the
// callback of a watched video, the interstitial only when loaded, the notice when no video
// is there, the mended faults of the adapter, and no ad over the gate or a dialog.
#include "game/frame/language.h"
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/notice.h"
#include "engine/platform/prefs.h"
#include "engine/platform/web.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/services/banner_view.h"
#include "engine/services/mobile_ads.h"
#include "engine/services/native_plugin.h"
#include "engine/services/rewarded_ad.h"
#include "engine/services/rewarded_interstitial_ad.h"
#include "engine/services/test_ad_screen.h"
#include "game/ads/ad_mob_script.h"
#include "game/ads/device_check.h"
#include "game/frame/constants.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/parental_gate.h"
#include "tests/support/asset_root.h"
#include "tests/support/harness.h"
#include "tests/support/local_web_server.h"

namespace {

using engine::MobileAds;
using engine::TestAdScreen;
using game::AdMobScript;
using game::AdsManager;

// The facade made from its template as the main menu makes it, over a scene of the tests.
class AdsManagerTest : public testing::Test {
protected:
    // GoogleTest builds a fixture with no arguments, so the options need a default. They go
    // straight to the harness, which is constructed before SetUp runs.
    explicit AdsManagerTest(engine::DriveOptions options = {}) : h_(options) {}

    // Runs after the whole fixture is constructed, so a scene name set in a derived constructor is
    // the one loaded here. The fill and timing settings are static and one test turns fill off, so
    // they are set again for each test. A fatal failure in here keeps the test body from running,
    // so the bodies use ads_ and admob_ without checking them.
    void SetUp() override {
        game::Constants::Reset();
        MobileAds::SetFill(true);
        // The waits in the tests hang on these two numbers: 1.1 s or 1.2 s is just past a load of
        // 1 s, and 5.1 s is just past a video of 5 s. Change one and the advances must change with
        // it.
        MobileAds::SetLoadSeconds(1);
        MobileAds::SetVideoSeconds(5);
        ASSERT_TRUE(h_.LoadScene(firstScene_));
        engine::GameObject* go = engine::Instantiate(engine::Resources::Prefab("Prefabs/AdsManager"));
        ASSERT_NE(go, nullptr);
        // Tests load further scenes and go on using ads_ and admob_, so the facade has to outlive
        // the scene it was made over.
        engine::DontDestroyOnLoad(go);
        ads_ = go->GetComponent<AdsManager>();
        ASSERT_NE(ads_, nullptr);
        admob_ = ads_->admob;
        ASSERT_NE(admob_, nullptr);
    }
    // Constants are static, and a test may write to them, as the banner test does with nextScene.
    // Resetting here as well as in SetUp keeps such a value from reaching tests of other fixtures.
    void TearDown() override { game::Constants::Reset(); }

    // Start, the SDK's set-up and the first banner and interstitial.
    void Settle() { h_.Advance(1.2); }

    // Counts entries in the request log, whether their load has finished, failed or is still under
    // way. The log grows during a test, so compare with an earlier count when something has
    // already been requested.
    size_t Requests(const std::string& format) const {
        const auto& all = MobileAds::requests();
        return size_t(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.format == format; }));
    }
    // Each link is tested before the next is followed, so a banner that was never made, one whose
    // view is gone and one that is merely hidden all give false.
    bool BannerVisible() const {
        return admob_->banner && admob_->banner->bannerView && admob_->banner->bannerView->visible();
    }
    // Leaves a rewarded video ready to show. The ASSERT returns from this helper only; the calling
    // test carries on after a failure.
    void LoadVideo() {
        ads_->RequestVideoAd();
        h_.Advance(1.1);
        ASSERT_TRUE(admob_->IsVideoAdLoaded());
    }
    // Expects a video to be on screen already. The 5.1 s carry it past its end, so the reward is
    // earned before Close; the last frame lets the closing be handled, which is also when the next
    // video is asked for.
    void WatchToTheEnd() {
        h_.Advance(5.1);
        TestAdScreen::Close();
        h_.Frame();
    }

    // Read once, in SetUp. A derived fixture changes it in its constructor; later than that has no
    // effect.
    std::string firstScene_ = "Probe End";
    support::Harness h_;
    engine::Ref<AdsManager> ads_;
    engine::Ref<AdMobScript> admob_;
};

TEST_F(AdsManagerTest, StartsForAChildrensAppWithABannerAndAnInterstitial) {
    Settle();
    const engine::RequestConfiguration& c = MobileAds::requestConfiguration();
    EXPECT_TRUE(c.tagForChildDirectedTreatment);
    EXPECT_TRUE(c.tagForUnderAgeOfConsent);
    EXPECT_EQ(c.testDeviceIds.size(), 2u);
    EXPECT_TRUE(admob_->IsBannerLoaded());
    EXPECT_TRUE(admob_->IsInterLoaded());
    EXPECT_FALSE(admob_->IsVideoAdLoaded()) << "rewarded formats wait until asked for";
    EXPECT_EQ(engine::Analytics::userProperty("allow_personalized_ads"), "NO");
    EXPECT_FALSE(engine::Analytics::collectionEnabled());
    EXPECT_TRUE(ads_->analyticsInitialized);
    // Compares the whole list, so a second native call, or the same one made twice, fails as well.
    EXPECT_EQ(engine::NativePlugin::calls(), std::vector<std::string>{"com.platterly.plugin.MyLib.InitDagger"});
}

// Covers five formats: Settle brings the banner and the interstitial, and the three calls after it
// add the rewarded video, the rewarded interstitial and the native ad. That is where the minimum
// of 5 comes from; without it the loop could pass over a short or empty log.
TEST_F(AdsManagerTest, EveryRequestAsksForNonPersonalisedAds) {
    Settle();
    ads_->RequestVideoAd();
    admob_->RequestRewardedInter();
    ads_->RequestNativeAd();
    h_.Advance(1.1);
    ASSERT_GE(MobileAds::requests().size(), 5u);
    for (const auto& r : MobileAds::requests()) {
        SCOPED_TRACE(r.format);
        // Fatal on purpose of order: at() on a missing key would throw instead of reporting which
        // format lacked the extra.
        ASSERT_TRUE(r.request.extras.count("npa"));
        EXPECT_EQ(r.request.extras.at("npa"), "1");
    }
}

TEST_F(AdsManagerTest, TheBannerComesBackAfterEveryLoadButTheLoadingScenes) {
    Settle();
    ASSERT_TRUE(BannerVisible());
    struct Case {
        const char* scene;
        bool banner;
    };
    const Case cases[] = {{"Probe Start", true}, {"LoadingScene", false}, {"Probe End", true}};
    game::Constants::nextScene = "Probe End";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Hidden before every load, so a visible banner afterwards can only have been brought back
        // by the load, not left over from the previous case.
        ads_->HideBanner();
        ASSERT_TRUE(h_.LoadScene(c.scene));
        h_.Frame();
        EXPECT_EQ(BannerVisible(), c.banner);
    }
}

// The stored callback is not used up by running, and the flag passed in does not decide whether it
// runs: true, false and the call by name through SendMessage make 1 + 1 + 1 = 3 runs.
TEST_F(AdsManagerTest, ACallbackRunsOnEveryCallBackMethodAndNoneRunsWithoutOne) {
    Settle();
    ads_->CallBackMethod(true);  // nothing stored: nothing to run, nothing breaks
    int runs = 0;
    ads_->onVideoSuccessEvent = [&] { ++runs; };
    ads_->CallBackMethod(true);
    ads_->CallBackMethod(false);
    ads_->gameObject()->SendMessage("CallBackMethod", engine::Value(true));
    EXPECT_EQ(runs, 3);
}

// Works through the life of an interstitial: asked for before the set-up has had time to finish,
// shown once loaded, then refused again right after closing, because the replacement needs its 1 s
// load. The first two asks are a frame apart, so both the state before the first frame and the one
// after it are covered.
TEST_F(AdsManagerTest, AnInterstitialAskedForBeforeAnyLoadedShowsNothing) {
    ads_->ShowAdmobInterstitial();
    h_.Frame();
    ads_->ShowAdmobInterstitial();
    EXPECT_FALSE(TestAdScreen::presenting());
    Settle();
    ads_->ShowAdmobInterstitial();
    EXPECT_TRUE(TestAdScreen::presenting());
    TestAdScreen::Close();
    h_.Frame();
    // Closed: the next one is on its way and shows only once it has arrived.
    ads_->ShowAdmobInterstitial();
    EXPECT_FALSE(TestAdScreen::presenting());
    h_.Advance(1.1);
    ads_->ShowAdmobInterstitial();
    EXPECT_TRUE(TestAdScreen::presenting());
}

TEST_F(AdsManagerTest, WithNoVideoTheNoticeAndANewRequestOrNothingInTheQuietForm) {
    Settle();
    struct Case {
        const char* name;
        bool showToast;
        bool notice;
        size_t newRequests;
    };
    const Case cases[] = {{"with the notice", true, true, 1}, {"quiet", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h_.Advance(3);  // any notice has gone
        // Taken per case because the log still holds the requests of the case before. With the
        // notice the count must rise by one, in the quiet form it must stay the same.
        const size_t before = Requests(MobileAds::kRewarded);
        bool ran = false;
        ads_->ShowRewardedVideoAd([&] { ran = true; }, c.showToast);
        std::string text;
        float alpha = 0;
        h_.Frame();
        EXPECT_EQ(engine::Notice::Current(text, alpha), c.notice);
        if (c.notice) {
            EXPECT_EQ(text, game::Language::Text(AdsManager::kNoVideos));
        }
        EXPECT_EQ(Requests(MobileAds::kRewarded), before + c.newRequests);
        EXPECT_FALSE(TestAdScreen::presenting());
        EXPECT_FALSE(ran);
        ads_->admob->rewardedVideo->rewardBasedVideo.reset();  // no load left for the next case
    }
}

// Both shows add to the same counter, so a callback left over from the video closed at 2 s of 5
// would show up as an extra run when the second video is rewarded.
TEST_F(AdsManagerTest, AWatchedVideoRunsTheCallbackOnceAndAnUnwatchedOneNever) {
    Settle();
    int runs = 0;
    LoadVideo();
    ads_->ShowRewardedVideoAd([&] { ++runs; });
    ASSERT_TRUE(TestAdScreen::presenting());
    h_.Advance(2);
    TestAdScreen::Close();
    h_.Frame();
    EXPECT_EQ(runs, 0) << "closed before the end";

    h_.Advance(1.1);  // the next video, asked for when that one closed
    ads_->ShowRewardedVideoAd([&] { ++runs; });
    ASSERT_TRUE(TestAdScreen::presenting());
    // The SDK reporting the same reward twice reaches the game once.
    auto* ad = admob_->rewardedVideo->rewardBasedVideo.get();
    ad->onUserEarnedReward(engine::Reward{});
    ad->onUserEarnedReward(engine::Reward{});
    EXPECT_EQ(runs, 1);
    // Playing on to the end brings the ad's own reward on top of the two reported by hand, and the
    // count must still be 1.
    WatchToTheEnd();
    EXPECT_EQ(runs, 1);
}

// The callback stays stored in the facade throughout, so the second reward would raise runs to 2
// if the adapter still remembered the facade as sender. Showing through the adapter directly is
// what leaves the sender out.
TEST_F(AdsManagerTest, ARewardWithNoSenderGoesToNobodyNotToTheLastOne) {
    Settle();
    int runs = 0;
    ads_->onVideoSuccessEvent = [&] { ++runs; };
    LoadVideo();
    ads_->ShowVideoAd();  // the facade as sender
    WatchToTheEnd();
    EXPECT_EQ(runs, 1);
    // Time for the replacement video, requested when the first one closed, to finish loading.
    h_.Advance(1.1);
    admob_->ShowRewardedVideo();  // no sender stored for this one
    ASSERT_TRUE(TestAdScreen::presenting());
    WatchToTheEnd();
    EXPECT_EQ(runs, 1);
}

// The rewarded video has to be loaded beforehand, since that is what this path ends up showing;
// the callback must come through the fallback unchanged.
TEST_F(AdsManagerTest, TheWatchVideoPathFallsBackToTheRewardedVideo) {
    Settle();
    int runs = 0;
    LoadVideo();
    ads_->ShowVideoNetworkAd([&] { ++runs; }, true);
    ASSERT_TRUE(TestAdScreen::presenting()) << "the second network never has a video";
    WatchToTheEnd();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ads_->IsVideoNetworkAdAvailabe());
}

// Separates the reward from the closing. At 5.1 s the callback has run but the ad is still up and
// the request count stays at 1; closing it raises the count to 2, and the new ad is ready only
// after another load of 1 s.
TEST_F(AdsManagerTest, ARewardedInterstitialIsAskedForOnceAfterItsReward) {
    Settle();
    admob_->RequestRewardedInter();
    admob_->RequestRewardedInter();  // one load at a time
    EXPECT_EQ(Requests(MobileAds::kRewardedInterstitial), 1u);
    h_.Advance(1.1);
    ASSERT_TRUE(admob_->IsAdLoaded());
    int runs = 0;
    ads_->ShowAdmobRewardedInterstitial([&] { ++runs; });
    ASSERT_TRUE(TestAdScreen::presenting());
    h_.Advance(5.1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Requests(MobileAds::kRewardedInterstitial), 1u) << "nothing asked for while it shows";
    TestAdScreen::Close();
    h_.Frame();
    EXPECT_EQ(Requests(MobileAds::kRewardedInterstitial), 2u);
    EXPECT_FALSE(admob_->IsAdLoaded());
    h_.Advance(1.1);
    EXPECT_TRUE(admob_->IsAdLoaded());
}

// Settle has already made one banner, and two more requests and a second Init follow. A count of 1
// therefore means that old views are taken down rather than left beneath the new one.
TEST_F(AdsManagerTest, ANewBannerReplacesTheOldViewAndASecondInitMakesNoOther) {
    Settle();
    ads_->RequestBanner();
    ads_->RequestBanner();
    admob_->Init();
    h_.Advance(1.1);
    EXPECT_EQ(TestAdScreen::bannerCount(), 1);
    EXPECT_TRUE(admob_->IsBannerLoaded());
    ads_->DestroyBanner();
    EXPECT_FALSE(ads_->isBannerLoaded);
    EXPECT_EQ(TestAdScreen::bannerCount(), 0);
}

// Calls the facade's handlers by hand and advances no time, so no event from a real load can
// change the flags between the checks.
TEST_F(AdsManagerTest, BannerStateFlags) {
    ads_->BannerLoaded();
    EXPECT_TRUE(ads_->isBannerLoaded);
    ads_->OnAdMobBannerFailed();
    EXPECT_TRUE(ads_->isBannerFailed);
    EXPECT_FALSE(ads_->isBannerLoaded);
    ads_->BannerLoaded();
    ads_->OnAdMobBannerFailed();  // only the first failure counts
    EXPECT_TRUE(ads_->isBannerLoaded);
}

// No panel is registered here, so showing must cope with having nowhere to put the ad. Dismissing
// it gives up the loaded ad, and a new request would be needed for another.
TEST_F(AdsManagerTest, ANativeAdIsLoadedAndHandedToNoPanelWithoutHarm) {
    Settle();
    EXPECT_FALSE(ads_->IsNativeAdLoaded());
    ads_->RequestNativeAd();
    h_.Advance(1.1);
    EXPECT_TRUE(ads_->IsNativeAdLoaded());
    ads_->ShowNativeAd();
    ads_->DismissNativeAd();
    EXPECT_FALSE(ads_->IsNativeAdLoaded());
}

// The same facade in the dialogs lab, whose panels and gate an ad must never cover.
class AdsOverTheGameTest : public AdsManagerTest {
protected:
    // Assigned in the constructor because the base SetUp, which loads this scene, runs straight
    // after construction.
    AdsOverTheGameTest() { firstScene_ = "Dialogs Lab"; }
    // Looked up afresh at each call and dereferenced unchecked, so it may be used only while the
    // lab scene is loaded.
    game::DialogsScript* Dialogs() { return h_.Find("Canvas/Dialogs")->GetComponent<game::DialogsScript>(); }
};

TEST_F(AdsOverTheGameTest, NoAdShowsOverADialogOrTheGate) {
    Settle();
    ASSERT_TRUE(BannerVisible());
    struct Case {
        const char* name;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"a dialog", [&] { Dialogs()->ShowRateDialog(); }, [&] { Dialogs()->NoClicked(); }},
        {"the gate", [] { engine::Application::OpenURL("https://example.com/a-link"); },
         [] { game::ParentalGate::current()->BackClicked(); }},
    };
    // Every way the facade puts a full-screen ad up.
    struct Show {
        const char* name;
        std::function<void()> show;
    };
    const Show shows[] = {
        {"interstitial", [&] { ads_->ShowAdmobInterstitial(); }},
        {"video", [&] { ads_->ShowVideoAd(); }},
        {"rewarded video", [&] { ads_->ShowRewardedVideoAd([] {}); }},
        {"watch-video path", [&] { ads_->ShowVideoNetworkAd([] {}, true); }},
        {"rewarded interstitial", [&] { ads_->ShowAdmobRewardedInterstitial([] {}); }},
    };
    // Every format is loaded before anything is opened. Otherwise a show that puts nothing up
    // could pass merely because there was no ad to show.
    LoadVideo();
    admob_->RequestRewardedInter();
    h_.Advance(1.1);
    ASSERT_TRUE(admob_->IsAdLoaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        h_.Frame();
        EXPECT_FALSE(BannerVisible());
        for (const Show& s : shows) {
            s.show();
            EXPECT_FALSE(TestAdScreen::presenting()) << s.name;
            // After a failed check the ad is closed, so that the next way of showing is not judged
            // by the one still on screen.
            if (TestAdScreen::presenting()) TestAdScreen::Close();
            h_.Frame();
        }
        c.close();
        h_.Frame();
        h_.Frame();
        EXPECT_TRUE(BannerVisible()) << "back once it has gone";
    }
    for (const Show& s : shows) {
        // Holds on the first pass only if the refused shows above used up none of the loaded ads.
        // On later passes it confirms that the replacement arrived, which matters because several
        // of these ways draw on the same rewarded video.
        ASSERT_TRUE(admob_->IsInterLoaded() && admob_->IsVideoAdLoaded() && admob_->IsAdLoaded());
        s.show();
        EXPECT_TRUE(TestAdScreen::presenting()) << s.name << " once nothing covers the game";
        TestAdScreen::Close();
        h_.Advance(1.2);  // the next of its kind loads
    }
}

TEST_F(AdsOverTheGameTest, TheWatchVideoDialogsYesShowsAVideoAndItsRewardReachesTheCaller) {
    Settle();
    engine::Web::SetProbeAnswer(true);
    LoadVideo();
    int runs = 0;
    Dialogs()->ShowWatchVideoDialog([&] { ++runs; });
    ASSERT_NE(Dialogs()->visible(), nullptr);
    Dialogs()->WatchVideoClicked();
    ASSERT_TRUE(TestAdScreen::presenting());
    WatchToTheEnd();
    EXPECT_EQ(runs, 1);
}

// The size is the diagonal over the density: 1280 x 800 has a diagonal of about 1509 pixels, and
// 1509 / 160 is about 9.4 inches. The 2560 x 1080 row is about 13.9 inches but 2.37 times as long
// as it is wide, so its length alone rules it out. Zero or negative density and zero width must
// answer false.
TEST(DeviceCheckTest, ATabletIsBigAndNotTooLong) {
    struct Case {
        int w, h;
        float dpi;
        bool tablet;
    };
    const Case cases[] = {
        {1280, 800, 160, true},   // 9.4 inches, ratio 1
        {800, 1280, 160, true},   // the same held upright
        {2340, 1080, 400, false}, // a phone: 6.4 inches
        {2560, 1080, 200, false}, // big but more than twice as long
        {1280, 800, 0, false},    // no density: it says nothing of the size
        {1280, 800, -160, false},
        {0, 800, 160, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.dpi);
        EXPECT_EQ(game::DeviceCheck::isTablet(c.w, c.h, c.dpi), c.tablet);
    }
}

// The country lookup, on a local server standing in for the geolocation service.

TEST(CountryLookupTest, AnAnswerIsKeptOnlyWhenItIsJsonAndTheAdapterStartsEitherWay) {
    // Declared outside the loop so that it is still serving while each case's harness runs.
    support::LocalWebServer server;
    struct Case {
        std::string address;
        bool kept;
    };
    // One answer that parses, one that arrives but is not JSON, and one address where nothing
    // listens, so both a bad answer and a failed connection are covered.
    const Case cases[] = {{server.Url("/json"), true}, {server.Url("/text"), false}, {support::ClosedPortUrl(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The override is raw JSON text, so a string value brings its own quotes. The root is
        // declared before the harness and so is destroyed after it.
        support::AssetRoot root({{"geolocation", "\"" + c.address + "\""}});
        support::Harness h(root.options());
        ASSERT_TRUE(h.LoadScene("Probe End"));
        engine::GameObject* go = engine::Instantiate(engine::Resources::Prefab("Prefabs/AdsManager"));
        ASSERT_NE(go, nullptr);
        auto* ads = go->GetComponent<AdsManager>();
        ads->StartCoroutine(ads->DetectCountry());
        // The answer travels over a real local connection, so each check waits briefly for it
        // while the harness keeps stepping. Having none pending also ends the wait when the
        // request failed.
        ASSERT_TRUE(h.AdvanceUntil([&] {
            engine::Web::WaitForAnswers(0.05);
            return engine::Web::pending() == 0;
        }, 10));
        // A last stretch of game time for the coroutine to take up the answer and go on to start
        // the adapter.
        h.Advance(0.1);
        EXPECT_EQ(ads->country.has_value(), c.kept);
        if (c.kept) {
            EXPECT_EQ(ads->country->country, "Testland");
            EXPECT_EQ(ads->country->lat, "1.5");
            EXPECT_EQ(ads->country->org, "");
            EXPECT_EQ(ads->country->city, "");
        }
        EXPECT_TRUE(ads->admob->initialized());
    }
}

TEST(AdsOffTest, WithAdsOffTheMenuMakesNoFacadeAndNothingOfThemShows) {
    support::AssetRoot root(std::vector<std::pair<std::string, std::string>>{{"adsEnabled", "false"}});
    support::Harness h(root.options());
    // Fill is on and the menu gets 3 s, longer than a load takes, so the empty request log is due
    // to the setting and not to a lack of ads or time.
    MobileAds::SetFill(true);
    ASSERT_TRUE(h.LoadScene("MainMenuScene"));
    h.Advance(3);
    EXPECT_FALSE(h.Exists("AdsManager"));
    EXPECT_FALSE(h.Exists("Test Ads"));
    EXPECT_TRUE(MobileAds::requests().empty());
}

TEST(AdsOnTest, TheMenuMakesOneFacadeAndShowsAnInterstitialOnAReturn) {
    support::Harness h;
    MobileAds::SetFill(true);
    engine::Prefs::SetInt("PP Accepted", 1);
    ASSERT_TRUE(h.LoadScene("MainMenuScene"));
    h.Advance(2.5);
    ASSERT_TRUE(h.Exists("AdsManager"));
    EXPECT_FALSE(TestAdScreen::presenting()) << "the first visit shows none";
    ASSERT_TRUE(h.LoadScene("Probe End"));
    // This preference marks the visit as a return from play. The first visit was made without
    // setting it, and showed no interstitial.
    engine::Prefs::SetInt("isFromGamePlay", 1);
    ASSERT_TRUE(h.LoadScene("MainMenuScene"));
    h.Frame();
    EXPECT_TRUE(TestAdScreen::presenting());
    // The facade survives scene loads, so a menu that made one on each visit would leave two roots
    // of this name. Each match adds 1.
    int facades = 0;
    engine::World::ForEachRoot([&](engine::GameObject* root) {
        facades += root->name() == "AdsManager";
        return true;
    });
    EXPECT_EQ(facades, 1);
    // The menu is held still under it: the rate dialog comes 2 s after it closes.
    h.Advance(3);
    // 3 s is already longer than the dialog's wait of 2 s, so a dialog still inactive shows that
    // the wait has not been running beneath the ad.
    EXPECT_FALSE(h.Find("Rate Dialog")->activeInHierarchy());
    TestAdScreen::Close();
    h.Advance(2.1);
    EXPECT_TRUE(h.Find("Rate Dialog")->activeInHierarchy());
}

}  // namespace

namespace {

// Every SDK event the adapter hears is logged with the adapter's own words.
TEST_F(AdsManagerTest, EachFormatsEventsAreLoggedInTheAdaptersWords) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be removed before this body ends,
    // as the last statement does. The checks here are EXPECT, which do not return early; a failing
    // ASSERT would skip that removal.
    engine::Log::SetSink([&](engine::LogLevel, const std::string& m) { lines.push_back(m); });
    // Matches a whole line exactly, so the wording must agree down to the full stop, which some of
    // these messages have and others lack.
    auto saw = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    // Set before Settle because the first banner is requested there. It concerns the banner alone:
    // the interstitial still loads, as the next check but one shows.
    MobileAds::SetFailing(MobileAds::kBanner, true);
    Settle();
    EXPECT_TRUE(saw("HandleFailedToReceiveAd event received with message: Internal error: the test ad failed to load."));
    EXPECT_TRUE(saw("HandleInterstitialLoaded event received."));
    ads_->ShowAdmobInterstitial();
    h_.Frame();
    TestAdScreen::Close();
    h_.Frame();
    EXPECT_TRUE(saw("HandleInterstitialOpened event received"));
    EXPECT_TRUE(saw("HandleInterstitialClosed event received"));

    // From here a load ends with "No fill.", a different failure from the internal error forced on
    // the banner. It also leaves no video ready, which the not-ready message below depends on.
    MobileAds::SetFill(false);
    ads_->RequestVideoAd();
    admob_->RequestRewardedInter();
    h_.Advance(1.1);
    EXPECT_TRUE(saw("HandleRewardedAdFailedToLoad event received with message: No fill."));
    EXPECT_TRUE(saw("Rewarded Interstitial ad load failed with error: No fill."));
    admob_->ShowRewardedVideo();
    EXPECT_TRUE(saw("Reward based video ad is not ready yet."));

    MobileAds::SetFill(true);
    h_.Advance(1.1);
    ads_->RequestVideoAd();
    admob_->RequestRewardedInter();
    h_.Advance(1.1);
    EXPECT_TRUE(saw("HandleRewardedAdLoaded event received"));
    EXPECT_TRUE(saw("Rewarded Interstitial ad loaded."));
    // Shown with no callback and closed after one frame, well before the 5 s are up, so the
    // presented, paid and dismissed messages are all logged without a reward being earned.
    ads_->ShowAdmobRewardedInterstitial(nullptr);
    h_.Frame();
    TestAdScreen::Close();
    h_.Frame();
    EXPECT_TRUE(saw("Rewarded interstitial ad has presented."));
    EXPECT_TRUE(saw("Rewarded interstitial ad has received a paid event."));
    EXPECT_TRUE(saw("Rewarded interstitial ad has dismissed presentation."));
    engine::Log::SetSink({});
}

}  // namespace
