#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/ad_request.h"
#include "engine/services/request_configuration.h"

namespace engine {

// The stand-in for the phone's mobile ads SDK: no network and no tracking. Loads answer after
// a while with a labelled test ad or a failure, as the settings say; every answer and every
// other event reaches the game on the main loop, in the input phase of a later frame, never
// inside the call that caused it. Its clock is unscaled time, so a paused game does not stop it.
class MobileAds {
public:
    // The ad formats, as settings and the request log name them.
    static constexpr const char* kBanner = "banner";
    static constexpr const char* kInterstitial = "interstitial";
    static constexpr const char* kRewarded = "rewarded";
    static constexpr const char* kRewardedInterstitial = "rewardedInterstitial";
    static constexpr const char* kNative = "native";

    // How loads are answered. From config.json ("adsFill", "adsLoadSeconds", "adsFailing",
    // "adsVideoSeconds"), each one replaced by a Set call until the next World reset.
    struct Behaviour {
        bool fill = true;                  // false: every load answers "No fill."
        float loadSeconds = 1;             // from a load to its answer
        std::vector<std::string> failing;  // formats whose loads fail with an error
        float videoSeconds = 5;            // a rewarded video's length
    };
    static Behaviour behaviour();
    static void SetFill(bool fill);
    static void SetLoadSeconds(float seconds);
    static void SetFailing(const std::string& format, bool failing);
    static void SetVideoSeconds(float seconds);
    // Drops every Set: config.json's values again.
    static void UseConfig();
    // True when `format` names one of the formats above.
    static bool IsFormat(const std::string& format);

    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& requestConfiguration();
    // `onComplete` runs on a later frame; again-calls answer the same way.
    static void Initialize(std::function<void()> onComplete);
    static bool initialized();

    struct Request {
        std::string format;
        std::string adUnitId;
        AdRequest request;
    };
    // The loads asked for since the last World reset, in order: the newest few hundred.
    static const std::vector<Request>& requests();

    // For the formats: record a load and answer it after the load time, unless `alive` says
    // the asker is gone by then. `answer` gets an empty error for an ad, else the reason.
    static void Load(const std::string& format, const std::string& adUnitId, const AdRequest& request,
                     std::function<bool()> alive, std::function<void(const std::string& error)> answer);
    // Runs `event` on the main loop `delay` seconds of unscaled time from now.
    static void Post(std::function<void()> event, float delay = 0);
    // Events waiting to run, for tests.
    static size_t pendingEvents();
};

}  // namespace engine
