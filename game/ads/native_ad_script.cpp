/*
 * Loads a native ad and passes it to the scene's panel object. A load's answer sets `adNative` and
 * `isAdLoaded` together; ShowAd needs both and otherwise hides the panel and starts a load, while
 * DismissAd clears both and loads the next ad. A failed load is only logged, so a new try has to
 * come from a later call.
 */
#include "game/ads/native_ad_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "engine/services/ad_loader.h"
#include "engine/services/native_ad.h"
#include "game/ads/ad_mob_script.h"
#include "game/ads/admob_native_ad.h"

namespace game {

using engine::Log;

void NativeAdScript::Describe(engine::TypeInfo<NativeAdScript>& t) {
    using Self = NativeAdScript;
    t.Base<engine::Script>();
    t.Field("isAdLoaded", &Self::isAdLoaded);
    t.Field("canShow", &Self::canShow);
    t.Field("idNative", &Self::idNative);
    t.Field("nativeAdPanel", &Self::nativeAdPanel);
    t.Method("RequestNativeAd", &Self::RequestNativeAd);
    t.Method("LoadAd", &Self::LoadAd);
    t.Method("ShowAd", &Self::ShowAd);
    t.Method("DismissAd", &Self::DismissAd);
}
ENGINE_REGISTER(NativeAdScript)

void NativeAdScript::Init(const std::string& id) {
    idNative = id;
}

void NativeAdScript::RequestNativeAd() {
    LoadAd();
}

void NativeAdScript::LoadAd() {
    loader_ = engine::AdLoader::Create(idNative);
    // The callback holds an engine reference and tests it on arrival, so an answer that comes
    // after the component is gone is dropped.
    engine::Ref<NativeAdScript> self = this;
    loader_->onNativeAdLoaded = [self](std::shared_ptr<engine::NativeAd> ad) {
        if (!self) return;
        self->adNative = std::move(ad);
        self->isAdLoaded = true;
        Log::Info("Native ad loaded.");
    };
    loader_->onAdFailedToLoad = [](const engine::AdError& error) {
        Log::Info("Native ad failed to load: " + error.message);
    };
    loader_->onNativeAdClicked = [] { Log::Info("Native ad clicked."); };
    loader_->LoadAd(AdMobScript::createAdRequest());
}

void NativeAdScript::ShowAd() {
    // Replaces whatever the field held, with null when no panel is found; hence the null checks
    // here and in DismissAd.
    nativeAdPanel = engine::GameObject::FindObjectOfType<AdmobNativeAd>(true);
    if (!isAdLoaded || !adNative) {
        if (nativeAdPanel && nativeAdPanel->nativeAdPanel) nativeAdPanel->nativeAdPanel->SetActive(false);
        // This showing is given up: the load's answer only stores the ad, so ShowAd must be called
        // again to hand it over.
        RequestNativeAd();
        return;
    }
    if (nativeAdPanel) {
        // The ad goes in before the flag, so whoever sees `canShow` finds the ad in place.
        nativeAdPanel->adNative = adNative;
        nativeAdPanel->canShow = true;
    }
    canShow = true;
}

void NativeAdScript::DismissAd() {
    isAdLoaded = false;
    if (nativeAdPanel && nativeAdPanel->nativeAdPanel) nativeAdPanel->nativeAdPanel->SetActive(false);
    // The ad is destroyed explicitly because reset drops only this object's share of the pointer.
    if (adNative) adNative->Destroy();
    adNative.reset();
    RequestNativeAd();
}

}  // namespace game
