#pragma once

#include <memory>
#include <string>

namespace engine {
class InterstitialAd;
}

namespace game {

// The adapter's interstitial: one ad at a time, the next one loaded as soon as it closes.
class Interstitial {
public:
    explicit Interstitial(std::string interID);
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::string interID;

    void RequestInterstitial();
    void ShowInterstitial();
    bool IsLoaded() const;
};

}  // namespace game
