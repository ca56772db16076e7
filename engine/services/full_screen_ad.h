#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_error.h"
#include "engine/services/ad_request.h"

namespace engine {

// What the stand-in's full-screen formats share: one load, one showing, then used up.
// Answers reach the derived format on the main loop, and only while the ad object lives.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    // Loaded and neither shown nor destroyed.
    bool IsLoaded() const { return loaded_ && !shown_ && !destroyed_; }
    bool shown() const { return shown_; }
    // Forgets the ad: no answer or event reaches it any more.
    void Destroy() { destroyed_ = true; }

protected:
    FullScreenAd(std::string format, std::string label, std::string adUnitId);

    // `done` gets an empty error for an ad, else the reason.
    void StartLoad(const AdRequest& request, std::function<void(const std::string& error)> done);
    // The same, answered through the format's own events (members of the ad, read when the
    // answer comes).
    void StartLoad(const AdRequest& request, const std::function<void()>& onLoaded,
                   const std::function<void(const AdError&)>& onFailed);
    // `onFailed` (a member of the ad) hears `why` on the main loop, if the ad still lives.
    void ReportLater(const std::function<void(const AdError&)>& onFailed, const std::string& why);
    // Puts the ad on the screen; false with `why` when it is not loaded or another ad shows.
    // `rewarded` runs the video countdown; `onReward` then runs once, at its end.
    bool Present(bool rewarded, std::function<void()> onPresented, std::function<void()> onReward,
                 std::function<void()> onClosed, std::string& why);

private:
    std::string format_;
    std::string label_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
