#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_error.h"
#include "engine/services/full_screen_ad.h"

namespace engine {

// A full-screen test ad with a close button.
class InterstitialAd : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;

    void LoadAd(const AdRequest& request);
    // Nothing (logged) unless loaded and no other full-screen ad shows.
    void Show();

private:
    explicit InterstitialAd(const std::string& adUnitId);
};

}  // namespace engine
