/*
 * Binds the shared full-screen load and showing to the interstitial's own handlers, with no
 * reward, and logs the reason when a showing is refused.
 */
#include "engine/services/interstitial_ad.h"

#include "engine/core/log.h"
#include "engine/services/mobile_ads.h"

namespace engine {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(adUnitId));
}

InterstitialAd::InterstitialAd(const std::string& adUnitId)
    : FullScreenAd(MobileAds::kInterstitial, "Interstitial", adUnitId) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    StartLoad(request, onAdLoaded, onAdFailedToLoad);
}

void InterstitialAd::Show() {
    std::string why;
    // Each handler is read when its event runs, so one assigned after Show still counts. The
    // queued wrapper in Present locks the ad around these lambdas, which keeps their raw this
    // valid.
    if (!Present(
            false, [this] { if (onAdOpening) onAdOpening(); }, nullptr, [this] { if (onAdClosed) onAdClosed(); },
            why))
        Log::Info(Str("MobileAds: interstitial ", adUnitId(), " not shown: ", why));
}

}  // namespace engine
