/*
 * Carries a full-screen ad through one load and one showing for the formats built on it. StartLoad
 * sets loaded_ from the answer, Present checks the flags and hands the test screen its callbacks,
 * and shown_ then bars another showing. Callbacks go through the MobileAds queue and hold the ad
 * weakly, so the ad must be owned by a shared_ptr.
 */
#include "engine/services/full_screen_ad.h"

#include "engine/services/mobile_ads.h"
#include "engine/services/test_ad_screen.h"

namespace engine {

FullScreenAd::FullScreenAd(std::string format, std::string label, std::string adUnitId)
    : format_(std::move(format)), label_(std::move(label)), adUnitId_(std::move(adUnitId)) {}

void FullScreenAd::StartLoad(const AdRequest& request, std::function<void(const std::string&)> done) {
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    MobileAds::Load(
        format_, adUnitId_, request,
        [self] {
            auto ad = self.lock();
            return ad && !ad->destroyed_;
        },
        [self, done = std::move(done)](const std::string& error) {
            auto ad = self.lock();
            if (!ad) return;
            // Updated before done, so a handler that asks IsLoaded() gets the new state; a failed
            // reload also clears it.
            ad->loaded_ = error.empty();
            done(error);
        });
}

void FullScreenAd::StartLoad(const AdRequest& request, const std::function<void()>& onLoaded,
                             const std::function<void(const AdError&)>& onFailed) {
    // The captures refer to the caller's function objects, not copies, so a handler assigned after
    // the load still gets the answer. They must be members of this ad, which the other overload
    // keeps locked during the call.
    StartLoad(request, [&onLoaded, &onFailed](const std::string& error) {
        if (error.empty()) {
            if (onLoaded) onLoaded();
        } else if (onFailed) {
            onFailed(AdError::FromMessage(error));
        }
    });
}

void FullScreenAd::ReportLater(const std::function<void(const AdError&)>& onFailed, const std::string& why) {
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    MobileAds::Post([self, &onFailed, why] {
        // The lock is tested first because onFailed lives inside the ad and must not be read once
        // the ad is gone.
        if (self.lock() && onFailed) onFailed(AdError{1, why});
    });
}

bool FullScreenAd::Present(bool rewarded, std::function<void()> onPresented, std::function<void()> onReward,
                           std::function<void()> onClosed, std::string& why) {
    if (!IsLoaded()) {
        why = destroyed_ ? "The ad was destroyed." : shown_ ? "The ad has already been shown." : "The ad is not loaded.";
        return false;
    }
    if (TestAdScreen::presenting()) {
        why = "Another full-screen ad is showing.";
        return false;
    }
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    // Each event reaches the ad on the main loop, and only while it is still wanted.
    auto later = [self](std::function<void()> event) {
        // The screen calls this outer function, which only queues the event; the ad is checked
        // again when the queue runs it. An empty event queues nothing.
        return [self, event = std::move(event)] {
            if (!event) return;
            MobileAds::Post([self, event] {
                auto ad = self.lock();
                if (ad && !ad->destroyed_) event();
            });
        };
    };
    TestAdScreen::FullScreen screen;
    screen.label = label_;
    screen.rewarded = rewarded;
    screen.videoSeconds = MobileAds::behaviour().videoSeconds;
    screen.onPresented = later(std::move(onPresented));
    screen.onReward = later(std::move(onReward));
    screen.onClosed = later(std::move(onClosed));
    if (!TestAdScreen::Present(std::move(screen))) {
        why = "Another full-screen ad is showing.";
        return false;
    }
    // Set only after the screen accepted the ad, so a refused showing leaves it loaded for another
    // try.
    shown_ = true;
    return true;
}

}  // namespace engine
