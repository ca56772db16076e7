#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class BannerView;
class GameObject;

// Draws the stand-in's test ads over everything, as a phone's SDK lays its views over the
// game: a labelled banner strip at the top that keeps clear of the game's buttons, and
// full-screen ads with a close button. They are scene objects kept across loads ("Test Ads"),
// so the window and headless frames show them alike and a play can tap "Close Ad".
// While a full-screen ad shows, the game beneath is held still: scaled time stops and audio
// pauses, as an app is paused under a phone's full-screen ad; both come back on closing.
class TestAdScreen {
public:
    struct FullScreen {
        std::string label;                // "Interstitial", "Rewarded video", …
        bool rewarded = false;            // shows a countdown of the video's length
        float videoSeconds = 0;
        std::function<void()> onPresented;
        std::function<void()> onReward;   // once, when the video has run to its end
        std::function<void()> onClosed;   // the close button
    };
    // Over everything until closed; false when a full-screen ad already shows.
    static bool Present(FullScreen ad);
    static bool presenting();
    // What the close button does.
    static void Close();
    // Seconds left of the rewarded video showing, or 0.
    static float secondsLeft();

    // Banner views draw while loaded and visible, the newest such one on top. The screen
    // keeps each one until it is destroyed, as a phone keeps a native view that the game
    // forgot without destroying it.
    static void AddBanner(std::shared_ptr<BannerView> view);
    static void RemoveBanner(const BannerView* view);
    // Views added and not yet destroyed.
    static int bannerCount();
    // The banner strip's rect on the canvas, when one is drawn (for tests): left, bottom,
    // width, height in UI units from the canvas's bottom left.
    static bool BannerRect(float& x, float& y, float& width, float& height);

    // Once a frame, after the SDK's events: builds, lays out and counts down.
    static void Refresh();
    // A World reset took the objects; start again from nothing.
    static void Forget();

    // The root object, or null when nothing was ever shown.
    static GameObject* root();
};

}  // namespace engine
