// The ads SDK stand-in: how loads are answered (fill, load time, failures, from the settings
// or set by a test), that every answer comes on the main loop, and the test ads it draws.
#include "engine/services/mobile_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/ad_loader.h"
#include "engine/services/analytics.h"
#include "engine/services/banner_view.h"
#include "engine/services/interstitial_ad.h"
#include "engine/services/native_ad.h"
#include "engine/services/native_plugin.h"
#include "engine/services/rewarded_ad.h"
#include "engine/services/rewarded_interstitial_ad.h"
#include "engine/services/test_ad_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/asset_root.h"
#include "tests/support/harness.h"

namespace {

using engine::MobileAds;
using engine::TestAdScreen;

// Runs a headless game and fixes how the ads answer: an ad for each request, after 1 second, with
// videos of 5 seconds. The waits of 1.1 seconds in the tests rest on that load time.
class MobileAdsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h_.LoadScene("Probe End"));
        // Set after the harness is up, because a headless game starts with no fill and loads would
        // otherwise end in an error.
        MobileAds::SetFill(true);
        MobileAds::SetLoadSeconds(1);
        MobileAds::SetVideoSeconds(5);
    }

    // Loads one ad of `format`; the error it answered with, or "" for an ad, or "none" when no
    // answer came within `seconds`.
    std::string LoadOne(const std::string& format, double seconds = 1.1) {
        // The answer lives in a shared string that the callbacks hold by value. One that arrives
        // after this function has returned, as when `seconds` is shorter than the load time, still
        // writes to valid memory.
        auto answer = std::make_shared<std::string>("none");
        auto set = [answer](const std::string& e) { *answer = e; };
        engine::AdRequest request;
        // Holds the ad object until the wait is over, whatever its type. An ad that is released
        // gets no answer, so without this the result would stay "none".
        std::shared_ptr<void> keep;
        if (format == MobileAds::kBanner) {
            auto v = engine::BannerView::Create("unit", engine::AdSize::Banner(), engine::AdPosition::Top);
            v->onBannerAdLoaded = [set] { set(""); };
            v->onBannerAdLoadFailed = [set](const engine::AdError& e) { set(e.message); };
            v->LoadAd(request);
            keep = v;
        } else if (format == MobileAds::kInterstitial) {
            auto a = engine::InterstitialAd::Create("unit");
            a->onAdLoaded = [set] { set(""); };
            a->onAdFailedToLoad = [set](const engine::AdError& e) { set(e.message); };
            a->LoadAd(request);
            keep = a;
        } else if (format == MobileAds::kRewarded) {
            auto a = engine::RewardedAd::Create("unit");
            a->onAdLoaded = [set] { set(""); };
            a->onAdFailedToLoad = [set](const engine::AdError& e) { set(e.message); };
            a->LoadAd(request);
            keep = a;
        } else if (format == MobileAds::kRewardedInterstitial) {
            // Nothing to keep here: the static Load hands over the ad in its callback. A null
            // error with a null ad gets a text of its own, so that it cannot pass for success.
            engine::RewardedInterstitialAd::Load("unit", request, [set](auto ad, const engine::AdError* e) {
                set(e ? e->message : ad ? "" : "no ad and no error");
            });
        } else {
            // Native ads end up here, and so does any format name not matched above.
            auto l = engine::AdLoader::Create("unit");
            l->onNativeAdLoaded = [set](std::shared_ptr<engine::NativeAd> ad) { set(ad ? "" : "no ad"); };
            l->onAdFailedToLoad = [set](const engine::AdError& e) { set(e.message); };
            l->LoadAd(request);
            keep = l;
        }
        // Checked before time moves, so an answer given inside LoadAd fails the test for whichever
        // format did it.
        EXPECT_EQ(*answer, "none") << format << " answered inside the call";
        h_.Advance(seconds);
        return *answer;
    }

    // Needs fill on and a load time under 1.1 seconds. It moves the whole game forward by that
    // much, including any ad already on the screen.
    std::shared_ptr<engine::InterstitialAd> LoadedInterstitial() {
        auto ad = engine::InterstitialAd::Create("unit");
        ad->LoadAd({});
        h_.Advance(1.1);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }

    // A name that does not exist counts as not shown and is never passed to Find. An object that
    // is active itself but lies under an inactive parent is not shown either.
    bool Shown(const std::string& name) {
        engine::GameObject* go = h_.Exists(name) ? h_.Find(name) : nullptr;
        return go && go->activeInHierarchy();
    }

    support::Harness h_;
};

const char* const kFormats[] = {MobileAds::kBanner, MobileAds::kInterstitial, MobileAds::kRewarded,
                                MobileAds::kRewardedInterstitial, MobileAds::kNative};

// The "failing" case keeps fill on, which shows that a failing format errors even when ads are
// available, and with a different message from "No fill.".
TEST_F(MobileAdsTest, EveryFormatAnswersAsTheBehaviourSays) {
    struct Case {
        const char* name;
        bool fill;
        bool failing;
        const char* answer;
    };
    const Case cases[] = {
        {"fill", true, false, ""},
        {"no fill", false, false, "No fill."},
        {"failing", true, true, "Internal error: the test ad failed to load."},
    };
    for (const char* format : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format) + ": " + c.name);
            MobileAds::SetFill(c.fill);
            MobileAds::SetFailing(format, c.failing);
            EXPECT_EQ(LoadOne(format), c.answer);
        }
        // The last case leaves the format failing, so it is switched back before the next one has
        // its turn.
        MobileAds::SetFailing(format, false);
    }
}

TEST_F(MobileAdsTest, AnAnswerComesAfterTheLoadTimeOnUnscaledTime) {
    MobileAds::SetLoadSeconds(2);
    engine::Time::SetTimeScale(0);  // a paused game does not hold the SDK up
    // After 1.9 of 2 seconds there is no answer yet. LoadOne then lets go of the ad, so the end of
    // the load at 2.1 seconds is seen by the queue of pending events being empty, not by a
    // callback.
    EXPECT_EQ(LoadOne(MobileAds::kInterstitial, 1.9), "none");
    h_.Advance(0.2);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(MobileAds::pendingEvents(), 0u);
}

TEST_F(MobileAdsTest, AFailingFormatLeavesTheOthersAlone) {
    MobileAds::SetFailing(MobileAds::kBanner, true);
    EXPECT_NE(LoadOne(MobileAds::kBanner), "");
    EXPECT_EQ(LoadOne(MobileAds::kInterstitial), "");
    // An unknown format is logged and otherwise ignored: the interstitial still loads afterwards.
    engine::Log::ExpectError("is no ad format");
    MobileAds::SetFailing("popup", true);
    EXPECT_EQ(LoadOne(MobileAds::kInterstitial), "");
}

// Covers both ways for an ad to go: the last reference is dropped during the load, or Destroy is
// called while the caller still holds the object. The wait of 1.5 seconds is well past the load
// time, so an answer would have come by then.
TEST_F(MobileAdsTest, AnAdThatIsGoneGetsNoAnswer) {
    bool answered = false;
    {
        auto ad = engine::InterstitialAd::Create("unit");
        ad->onAdLoaded = [&] { answered = true; };
        ad->LoadAd({});
    }
    auto destroyed = engine::InterstitialAd::Create("unit");
    destroyed->onAdLoaded = [&] { answered = true; };
    destroyed->LoadAd({});
    destroyed->Destroy();
    h_.Advance(1.5);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(destroyed->IsLoaded());
}

// A session of hours asks for thousands of ads; the record keeps the latest, not every one.
TEST_F(MobileAdsTest, TheRecordOfRequestsKeepsTheNewestWithinABound) {
    std::vector<std::shared_ptr<engine::InterstitialAd>> ads;
    for (int i = 0; i < 5000; ++i) {
        ads.push_back(engine::InterstitialAd::Create("unit-" + std::to_string(i)));
        ads.back()->LoadAd({});
        // Keeps at most 8 ads alive, so the record has to hold its own copy of what was asked.
        // Time stands still in this loop, and the requests are counted without a single load
        // having finished.
        if (ads.size() > 8) ads.erase(ads.begin());
    }
    // The check is for an upper bound, not an exact size; the entry at the back must be the latest
    // request, number 4999 of 0 to 4999.
    EXPECT_LE(MobileAds::requests().size(), 512u);
    ASSERT_FALSE(MobileAds::requests().empty());
    EXPECT_EQ(MobileAds::requests().back().adUnitId, "unit-4999");
}

TEST_F(MobileAdsTest, RequestsAreRecordedWithTheirExtras) {
    engine::AdRequest request;
    request.extras["npa"] = "1";
    auto ad = engine::InterstitialAd::Create("inter-unit");
    ad->LoadAd(request);
    // No frame has run since LoadAd, so the request is recorded inside the call, while its answer
    // comes later.
    ASSERT_EQ(MobileAds::requests().size(), 1u);
    EXPECT_EQ(MobileAds::requests()[0].format, MobileAds::kInterstitial);
    EXPECT_EQ(MobileAds::requests()[0].adUnitId, "inter-unit");
    EXPECT_EQ(MobileAds::requests()[0].request.extras.at("npa"), "1");
    // An ad unit without an id cannot load.
    auto nameless = engine::InterstitialAd::Create("");
    std::string error;
    nameless->onAdFailedToLoad = [&](const engine::AdError& e) { error = e.message; };
    nameless->LoadAd(request);
    // An error takes the same road as an ad: it is waited for and not expected from LoadAd itself.
    h_.Advance(1.1);
    EXPECT_NE(error.find("ad unit id is empty"), std::string::npos);
}

// Both the callback and the flag wait for the next frame, so code that runs right after Initialize
// cannot count on either.
TEST_F(MobileAdsTest, InitialisingAnswersOnALaterFrame) {
    bool done = false;
    MobileAds::Initialize([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(MobileAds::initialized());
    h_.Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(MobileAds::initialized());
}

TEST_F(MobileAdsTest, AnInterstitialCoversTheGameAndHoldsItStillUntilClosed) {
    auto ad = LoadedInterstitial();
    std::vector<std::string> events;
    ad->onAdOpening = [&] { events.push_back("opening"); };
    ad->onAdClosed = [&] { events.push_back("closed"); };
    // A scale other than 1 tells restoring the earlier value apart from simply setting it back to
    // 1.
    engine::Time::SetTimeScale(0.5f);
    ad->Show();
    EXPECT_TRUE(TestAdScreen::presenting());
    EXPECT_TRUE(Shown("Test Fullscreen Ad"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::Audio::paused());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    h_.Advance(3);
    EXPECT_TRUE(TestAdScreen::presenting()) << "an interstitial stays until it is closed";

    // Nothing else shows over it.
    auto second = LoadedInterstitial();
    second->Show();
    EXPECT_TRUE(second->IsLoaded());

    std::string why;
    // Tap presses the button as a player would and fills `why` when it cannot.
    ASSERT_TRUE(h_.driver().Tap("Close Ad", why)) << why;
    EXPECT_FALSE(TestAdScreen::presenting());
    EXPECT_FALSE(Shown("Test Fullscreen Ad"));
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::Audio::paused());
    // The screen, the time scale and the sound are back at once, but the ad's callbacks are only
    // certain after a frame on the main loop.
    h_.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    // The time scale is shared state, so it is left at its normal value.
    engine::Time::SetTimeScale(1);
}

// The sound is held by two things, the ad and the paused app, and returns only when both are gone.
// In the first half the app comes back while the ad is open; in the second the ad closes while the
// app is away.
TEST_F(MobileAdsTest, TheGameStaysQuietUnderAnAdThroughAPause) {
    auto ad = LoadedInterstitial();
    ad->Show();
    engine::World::SetPaused(true);
    engine::World::SetPaused(false);
    EXPECT_TRUE(engine::Audio::paused()) << "the app came back and the game played under the ad";

    // Closed while the app is away: the sound waits for the app to come back.
    engine::World::SetPaused(true);
    std::string why;
    ASSERT_TRUE(h_.driver().Tap("Close Ad", why)) << why;
    EXPECT_TRUE(engine::Audio::paused());
    engine::World::SetPaused(false);
    EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(MobileAdsTest, ARewardedVideoRewardsOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        double watch;
        int rewards;
    };
    // The video lasts 5 seconds: 4.5 is too short, 5.1 is enough, and 9 checks that staying longer
    // does not earn a second reward.
    const Case cases[] = {{"closed early", 4.5, 0}, {"watched to the end", 5.1, 1}, {"watched and left open", 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ad = engine::RewardedAd::Create("unit");
        int rewards = 0;
        bool closed = false;
        ad->onUserEarnedReward = [&](const engine::Reward&) { ++rewards; };
        ad->onAdClosed = [&] { closed = true; };
        ad->LoadAd({});
        h_.Advance(1.1);
        ad->Show();
        h_.Advance(1);
        // One second into a video of 5 leaves 4. The tolerance allows for time moving in whole
        // frames.
        EXPECT_NEAR(TestAdScreen::secondsLeft(), 4, 0.05);
        // One second has been watched already, so only the rest is added: 3.5, 4.1 or 8 seconds.
        h_.Advance(c.watch - 1);
        TestAdScreen::Close();
        // The callbacks come on the main loop, so one frame has to pass between closing and
        // counting.
        h_.Frame();
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_TRUE(closed);
    }
}

// LoadAd is never called here, so Show has nothing to present. It reports that through
// onAdFailedToShow one frame later.
TEST_F(MobileAdsTest, ARewardedVideoThatCannotShowSaysWhy) {
    auto ad = engine::RewardedAd::Create("unit");
    std::string why;
    ad->onAdFailedToShow = [&](const engine::AdError& e) { why = e.message; };
    ad->Show();
    EXPECT_EQ(why, "") << "the failure comes on the main loop";
    h_.Frame();
    EXPECT_EQ(why, "The ad is not loaded.");
    EXPECT_FALSE(TestAdScreen::presenting());
}

// Buttons along the top of a canvas, left and right; the banner must fit between them.
class BannerTest : public MobileAdsTest {
protected:
    // Both anchors are the same point, so the size is absolute and pos is the offset of the button
    // from that point. An anchor of {1, 1} with x at -160 puts it 160 to the left of the right
    // edge.
    engine::GameObject* Button(const std::string& name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas_->transform());
        engine::Transform* t = go->transform();
        t->MakeRect();
        t->SetAnchors(anchor, anchor);
        t->SetAnchoredPosition(pos);
        t->SetSizeDelta(size);
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>();
        return go;
    }
    void SetUp() override {
        // The base part comes first: it loads the scene, and a canvas made before that could be
        // lost with the old one.
        MobileAdsTest::SetUp();
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::Canvas>();
    }
    std::shared_ptr<engine::BannerView> LoadedBanner(float width = 1280) {
        auto view = engine::BannerView::Create("unit", engine::AdSize::LandscapeAnchoredAdaptive(width),
                                               engine::AdPosition::Top);
        view->LoadAd({});
        h_.Advance(1.1);
        return view;
    }
    engine::GameObject* canvas_ = nullptr;
};

// On a screen 1280 wide, the free stretch between the two upper buttons runs from 160 to 1055.
// With a margin of 12 on each side that leaves 172 to 1043, or 871 for the strip.
TEST_F(BannerTest, TheStripKeepsClearOfTheButtonsAtTheTop) {
    Button("Left", {0, 1}, {95, -95}, {130, 130});        // 30 to 160 from the left
    Button("Right", {1, 1}, {-160, -95}, {130, 130});     // 1055 to 1185
    Button("Low", {0.5f, 0.5f}, {0, 0}, {400, 200});      // the middle of the screen: no matter
    auto view = LoadedBanner();
    float x, y, w, hgt;
    ASSERT_TRUE(TestAdScreen::BannerRect(x, y, w, hgt));
    // y is measured from the bottom of the screen, so a top edge at 720 means that the strip
    // touches the upper border.
    EXPECT_EQ(y + hgt, 720);
    // The strip may lie left of the centre at 640 but not right of it. The half unit here and
    // below allows for rounding.
    EXPECT_LE(x, 640 - w / 2 + 0.5f);
    EXPECT_GE(x, 160 + 12 - 0.5f) << "over the left button";
    EXPECT_LE(x + w, 1055 - 12 + 0.5f) << "over the right button";
    EXPECT_GE(w, 320);

    // A button in the middle of the top leaves no room: no banner rather than one over it.
    engine::GameObject* middle = Button("Middle", {0.5f, 1}, {0, -60}, {120, 120});
    h_.Frame();
    EXPECT_FALSE(TestAdScreen::BannerRect(x, y, w, hgt));
    // An inactive button takes up no room. The strip returns after one frame, so the place is
    // worked out again while the game runs and not only when the ad loads.
    middle->SetActive(false);
    h_.Frame();
    EXPECT_TRUE(TestAdScreen::BannerRect(x, y, w, hgt));
}

// Hiding is undone by Show without another load, while Destroy takes the view out of the count,
// and with the last one the "Test Ads" object is no longer shown.
TEST_F(BannerTest, HiddenAndDestroyedViewsDrawNothing) {
    auto view = LoadedBanner();
    float x, y, w, hgt;
    EXPECT_TRUE(Shown("Test Banner"));
    view->Hide();
    h_.Frame();
    EXPECT_FALSE(Shown("Test Banner"));
    view->Show();
    h_.Frame();
    EXPECT_TRUE(TestAdScreen::BannerRect(x, y, w, hgt));
    EXPECT_EQ(TestAdScreen::bannerCount(), 1);
    view->Destroy();
    h_.Frame();
    EXPECT_FALSE(TestAdScreen::BannerRect(x, y, w, hgt));
    EXPECT_EQ(TestAdScreen::bannerCount(), 0);
    EXPECT_FALSE(Shown("Test Ads"));
}

TEST_F(BannerTest, AForgottenViewStaysOnTheScreenUntilDestroyed) {
    { LoadedBanner(); }
    float x, y, w, hgt;
    EXPECT_TRUE(TestAdScreen::BannerRect(x, y, w, hgt)) << "as a phone keeps a native view the game dropped";
    EXPECT_EQ(TestAdScreen::bannerCount(), 1);
}

TEST_F(BannerTest, AFullScreenAdHidesTheBannerWhileItShows) {
    auto view = LoadedBanner();
    auto ad = LoadedInterstitial();
    ad->Show();
    h_.Frame();
    // The view was not told to hide, and it comes back after the ad without a call to Show.
    EXPECT_FALSE(Shown("Test Banner"));
    TestAdScreen::Close();
    h_.Frame();
    EXPECT_TRUE(Shown("Test Banner"));
}

TEST(ServicesRecordTest, AnalyticsAndTheNativePluginKeepWhatTheyWereGiven) {
    support::Harness h;
    EXPECT_TRUE(engine::Analytics::collectionEnabled());
    engine::Analytics::SetUserProperty("allow_personalized_ads", "NO");
    engine::Analytics::SetAnalyticsCollectionEnabled(false);
    EXPECT_EQ(engine::Analytics::userProperty("allow_personalized_ads"), "NO");
    EXPECT_FALSE(engine::Analytics::collectionEnabled());
    engine::NativePlugin::CallStatic("com.example.Lib", "InitDagger");
    // A call is kept as the class and the method joined by a dot.
    EXPECT_EQ(engine::NativePlugin::calls(), std::vector<std::string>{"com.example.Lib.InitDagger"});
    engine::World::Reset();
    EXPECT_TRUE(engine::Analytics::userProperties().empty());
    EXPECT_TRUE(engine::NativePlugin::calls().empty());
}

}  // namespace

namespace {

TEST(MobileAdsSettingsTest, TheBehaviourComesFromTheSettingsUntilATestSetsIt) {
    // The values are raw JSON text, hence the inner quotes round "native". The root is declared
    // before the harness that reads from it, so it also outlives it.
    support::AssetRoot root({{"adsFill", "false"}, {"adsLoadSeconds", "2.5"}, {"adsFailing", "[\"native\"]"},
                             {"adsVideoSeconds", "3"}});
    support::Harness h(root.options());
    MobileAds::UseConfig();  // the headless driver turned the fill off
    MobileAds::Behaviour b = MobileAds::behaviour();
    EXPECT_FALSE(b.fill);
    EXPECT_EQ(b.loadSeconds, 2.5f);
    EXPECT_EQ(b.failing, std::vector<std::string>{"native"});
    EXPECT_EQ(b.videoSeconds, 3.0f);
    // Values set by a test lie over the settings and can be changed one at a time. World::Reset
    // drops them, so fill is false again.
    MobileAds::SetFill(true);
    MobileAds::SetFailing("native", false);
    b = MobileAds::behaviour();
    EXPECT_TRUE(b.fill);
    EXPECT_TRUE(b.failing.empty());
    engine::World::Reset();
    EXPECT_FALSE(MobileAds::behaviour().fill) << "a reset goes back to the settings";
}

TEST(MobileAdsSettingsTest, ABadSettingIsNamedAndItsDefaultKept) {
    // The first two values have the wrong type. The third is a proper list, but it names an
    // unknown format, and that name is left out of the result.
    support::AssetRoot root({{"adsFill", "\"yes\""}, {"adsLoadSeconds", "\"soon\""}, {"adsFailing", "[\"popup\"]"}});
    support::Harness h(root.options());
    MobileAds::UseConfig();
    engine::Log::ExpectError("\"adsFill\" must be true or false");
    engine::Log::ExpectError("\"adsLoadSeconds\" must be a number of seconds");
    engine::Log::ExpectError("\"adsFailing\" names \"popup\"");
    const MobileAds::Behaviour b = MobileAds::behaviour();
    EXPECT_TRUE(b.fill);
    EXPECT_EQ(b.loadSeconds, 1.0f);
    EXPECT_TRUE(b.failing.empty());
}

// Fill is on by default in the settings, as the test above shows. A headless game turns it off
// unless UseConfig or SetFill is called.
TEST(MobileAdsSettingsTest, AHeadlessGameHasNoFillUntilAsked) {
    support::Harness h;
    EXPECT_FALSE(MobileAds::behaviour().fill);
}

}  // namespace
