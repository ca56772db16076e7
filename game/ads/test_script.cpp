/*
 * Forwards the buttons of a test panel to the ads manager. Each button method first asks Has,
 * which logs a warning when there is no manager. Showing and hiding the banner go to the manager's
 * `admob` part, the other buttons to the manager's own methods.
 */
#include "game/ads/test_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "game/ads/ad_mob_script.h"
#include "game/ads/ads_manager.h"

namespace game {

void TestScript::Describe(engine::TypeInfo<TestScript>& t) {
    using Self = TestScript;
    t.Base<engine::Script>();
    t.Field("adsManager", &Self::adsManager);
    t.Method("RequestBanner", &Self::RequestBanner);
    t.Method("ShowBanner", &Self::ShowBanner);
    t.Method("HideBanner", &Self::HideBanner);
    t.Method("RequestInterstitial", &Self::RequestInterstitial);
    t.Method("ShowInterstitial", &Self::ShowInterstitial);
    t.Method("ShowVideo", &Self::ShowVideo);
}
ENGINE_REGISTER(TestScript)

bool TestScript::Has(const char* what) const {
    if (adsManager) return true;
    // `what` is the calling method's name, so the log tells which button was pressed in vain.
    engine::Log::Warning(engine::Str(gameObject()->Path(), ": TestScript.", what, ": no ads manager"));
    return false;
}

void TestScript::Start() {
    // The facade outlives the lab's scene, so the lab may not be able to point at it.
    if (!adsManager)
        if (engine::GameObject* go = engine::GameObject::Find("AdsManager")) adsManager = go->GetComponent<AdsManager>();
    // Runs even when the search above found nothing; Has then logs the lack and no banner is
    // requested.
    RequestBanner();
}

void TestScript::RequestBanner() {
    if (Has("RequestBanner")) adsManager->RequestBanner();
}

void TestScript::ShowBanner() {
    // Has must stand first, as the short circuit keeps an empty `adsManager` from being followed.
    // It vouches for the manager alone: with no `admob` the call does nothing and logs nothing.
    if (Has("ShowBanner") && adsManager->admob) adsManager->admob->ShowBanner();
}

void TestScript::HideBanner() {
    if (Has("HideBanner") && adsManager->admob) adsManager->admob->HideBanner();
}

void TestScript::RequestInterstitial() {
    if (Has("RequestInterstitial")) adsManager->RequestAdmobInterstitial();
}

void TestScript::ShowInterstitial() {
    if (Has("ShowInterstitial")) adsManager->ShowAdmobInterstitial();
}

void TestScript::ShowVideo() {
    if (Has("ShowVideo")) adsManager->ShowVideoNetworkAd(gameObject(), true);
}

}  // namespace game
