/*
 * Keeps one full-screen ad in hand: a request destroys the old ad, creates a new one, hooks its
 * events and starts the load. Closing an ad requests the next, while a failed load is only logged
 * and waits for another call.
 */
#include "game/ads/interstitial.h"

#include "engine/core/log.h"
#include "engine/services/interstitial_ad.h"
#include "game/ads/ad_mob_script.h"

namespace game {

using engine::Log;

Interstitial::Interstitial(std::string id) : interID(std::move(id)) {}

void Interstitial::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial = engine::InterstitialAd::Create(interID);
    engine::InterstitialAd* ad = interstitial.get();
    ad->onAdLoaded = [] { Log::Info("HandleInterstitialLoaded event received."); };
    ad->onAdFailedToLoad = [](const engine::AdError& error) {
        Log::Info("HandleInterstitialFailedToLoad event received with message: " + error.message);
    };
    ad->onAdOpening = [] { Log::Info("HandleInterstitialOpened event received"); };
    ad->onAdClosed = [this] {
        Log::Info("HandleInterstitialClosed event received");
        RequestInterstitial();
    };
    // Comes after the handlers are set, so that even an immediate answer finds them in place.
    ad->LoadAd(AdMobScript::createAdRequest());
}

void Interstitial::ShowInterstitial() {
    // Before the first request there is no ad, and the call does not start one.
    if (!interstitial) return;
    if (interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        // Nothing is shown by this call, even once the load completes; the caller has to ask
        // again.
        RequestInterstitial();
        Log::Info("Interstitial is not ready yet.");
    }
}

bool Interstitial::IsLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

}  // namespace game
