/*
 * Sets up the mobile ads SDK and passes request, show and loaded calls on to one object per ad
 * format. Init has to come first: it creates the banner, interstitial and rewarded parts, and
 * until then their calls do nothing and their loaded checks answer false. The native ad is a
 * reference set from outside instead, so its request, show and dismiss calls log an error when it
 * is missing. Init requests a banner and an interstitial from the SDK's initialisation callback.
 */
#include "game/ads/ad_mob_script.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "engine/services/mobile_ads.h"
#include "game/ads/native_ad_script.h"

namespace game {

using engine::Log;
using engine::Str;

void AdMobScript::Describe(engine::TypeInfo<AdMobScript>& t) {
    using Self = AdMobScript;
    t.Base<engine::Script>();
    t.Field("appID", &Self::appID);
    t.Field("bannerID", &Self::bannerID);
    t.Field("interID", &Self::interID);
    t.Field("nativeAdID", &Self::nativeAdID);
    t.Field("videoID", &Self::videoID);
    t.Field("rewardedInterID", &Self::rewardedInterID);
    t.Field("testDeviceIds", &Self::testDeviceIds);
    t.Field("nativeAd", &Self::nativeAd);
    t.Method("Init", &Self::Init);
    t.Method("RequestBanner", &Self::RequestBanner);
    t.Method("ShowBanner", &Self::ShowBanner);
    t.Method("HideBanner", &Self::HideBanner);
    t.Method("DestroyBanner", &Self::DestroyBanner);
    t.Method("RequestInterstitial", &Self::RequestInterstitial);
    t.Method("ShowInterstitial", &Self::ShowInterstitial);
    t.Method("RequestRewardedVideo", &Self::RequestRewardedVideo);
    t.Method("ShowRewardedVideo", &Self::ShowRewardedVideo);
    t.Method("RequestRewardedInter", &Self::RequestRewardedInter);
    t.Method("RequestNativeAd", &Self::RequestNativeAd);
    t.Method("ShowNativeAd", &Self::ShowNativeAd);
    t.Method("DismissNativeAd", &Self::DismissNativeAd);
}
ENGINE_REGISTER(AdMobScript)

bool AdMobScript::IsTestDeviceId(const std::string& id) {
    // Length and case both count: 32 characters from 0-9 and A-F pass, while 31 of them, or 32
    // with one lower-case "a", do not.
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

engine::AdRequest AdMobScript::createAdRequest() {
    engine::AdRequest request;
    // This extra is what marks a request as non-personalised for the ad network, so a request
    // built without this function would lack it.
    request.extras["npa"] = "1";
    return request;
}

void AdMobScript::Init() {
    // The test looks at the banner part, not at its view: DestroyBanner removes the view and keeps
    // the part, so Init still refuses to run again afterwards.
    if (initialized()) {
        Log::Info(Str(gameObject()->Path(), ": AdMobScript is set up already"));
        return;
    }
    engine::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = true;
    configuration.tagForUnderAgeOfConsent = true;
    for (const std::string& id : testDeviceIds) {
        // A malformed id is dropped by itself; the well-formed ones in the list still reach the
        // SDK.
        if (IsTestDeviceId(id)) {
            configuration.testDeviceIds.push_back(id);
        } else {
            Log::Error(Str(gameObject()->Path(), ": AdMobScript.testDeviceIds: \"", id,
                           "\" is not 32 upper-case hexadecimal digits; left out"));
        }
    }
    // Set before Initialize and the requests in its callback, so that the child-directed and
    // under-age tags already hold for the first banner and interstitial.
    engine::MobileAds::SetRequestConfiguration(configuration);

    banner = std::make_unique<Banner>(bannerID);
    interstitial = std::make_unique<Interstitial>(interID);
    rewardedVideo = std::make_unique<RewardedVideo>(videoID);
    rewardedInter = std::make_unique<RewardedInter>(rewardedInterID);
    // The panel is optional here: without one the other formats are still set up.
    if (nativeAd) nativeAd->Init(nativeAdID);

    // The SDK may answer after this component is gone. The Ref then tests false, where a captured
    // plain pointer would dangle.
    engine::Ref<AdMobScript> self = this;
    engine::MobileAds::Initialize([self] {
        if (!self) return;
        self->RequestBanner();
        if (self->interstitial) self->RequestInterstitial();
    });
}

void AdMobScript::RequestBanner() {
    if (banner) banner->RequestBanner();
}
void AdMobScript::ShowBanner() {
    if (banner) banner->Show();
}
void AdMobScript::HideBanner() {
    if (banner) banner->Hide();
}
void AdMobScript::DestroyBanner() {
    if (banner) banner->Destroy();
}
bool AdMobScript::IsBannerLoaded() const {
    return banner && banner->IsLoaded();
}
void AdMobScript::SetCovered(bool covered) {
    if (banner) banner->SetCovered(covered);
}

void AdMobScript::RequestInterstitial() {
    if (interstitial) interstitial->RequestInterstitial();
}
void AdMobScript::ShowInterstitial() {
    if (interstitial) interstitial->ShowInterstitial();
}
bool AdMobScript::IsInterLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

void AdMobScript::RequestRewardedVideo() {
    if (rewardedVideo) rewardedVideo->RequestRewardedVideo();
}
void AdMobScript::ShowRewardedVideo() {
    if (rewardedVideo) rewardedVideo->ShowRewardedVideo();
}
void AdMobScript::ShowVideoAd(engine::GameObject* sender) {
    // Remembered even when there is no rewarded part yet to pass the sender to.
    callSender = sender;
    if (rewardedVideo) rewardedVideo->ShowVideoAd(sender);
}
bool AdMobScript::IsVideoAdLoaded() const {
    return rewardedVideo && rewardedVideo->IsVideoAdLoaded();
}

void AdMobScript::RequestRewardedInter() {
    if (rewardedInter) rewardedInter->RequestRewardedInter();
}
void AdMobScript::ShowRewardedInter(engine::GameObject* sender) {
    callSender = sender;
    if (rewardedInter) rewardedInter->ShowRewardedInter(sender);
}
bool AdMobScript::IsAdLoaded() const {
    return rewardedInter && rewardedInter->IsAdLoaded();
}

// Guards the native-ad actions; `what` is the calling method's name, so the log says which call
// found no panel.
bool AdMobScript::HasNative(const char* what) const {
    if (nativeAd) return true;
    Log::Error(Str(gameObject()->Path(), ": AdMobScript.", what, ": nativeAd is not set on the template"));
    return false;
}
void AdMobScript::RequestNativeAd() {
    if (HasNative("RequestNativeAd")) nativeAd->RequestNativeAd();
}
void AdMobScript::ShowNativeAd() {
    if (HasNative("ShowNativeAd")) nativeAd->ShowAd();
}
void AdMobScript::DismissNativeAd() {
    if (HasNative("DismissNativeAd")) nativeAd->DismissAd();
}
bool AdMobScript::IsNativeAdLoaded() const {
    // Only a question, so a missing panel means false and no error in the log, unlike the actions
    // that go through HasNative.
    return nativeAd && nativeAd->isAdLoaded;
}

}  // namespace game
