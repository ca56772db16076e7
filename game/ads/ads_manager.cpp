/*
 * Routes the game's ad calls to the adapter in `admob` and brings rewards back. Start sets
 * analytics and then the adapter; from then on each frame tells the adapter whether the game is
 * covered, while a scene listener asks for the banner again. Rewarded calls store their callback
 * first and pass this object as the sender, so the reward returns as the message "CallBackMethod"
 * and runs what was stored last. Calls through a null `admob` are skipped, some with an error in
 * the log and some silently.
 */
#include "game/ads/ads_manager.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/config.h"
#include "engine/platform/web.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "game/ads/ad_mob_script.h"
#include "game/ads/video_ads_script.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/parental_gate.h"
#include "game/frame/scene_names.h"
#include "game/frame/show_toast.h"
#include "game/menus/privacy_policy_dialog.h"
#include "game/frame/language.h"

namespace game {

using engine::Log;
using engine::Str;

void AdsManager::Describe(engine::TypeInfo<AdsManager>& t) {
    using Self = AdsManager;
    t.Base<engine::Script>();
    t.Field("admob", &Self::admob);
    t.Field("videoAd", &Self::videoAd);
    t.Field("isBannerFailed", &Self::isBannerFailed);
    t.Field("isBannerLoaded", &Self::isBannerLoaded);
    t.Field("callSender", &Self::callSender);
    t.Field("analyticsInitialized", &Self::analyticsInitialized);
    t.Method("Init", &Self::Init);
    t.Method("RequestBanner", &Self::RequestBanner);
    t.Method("ShowBanner", &Self::ShowBanner);
    t.Method("HideBanner", &Self::HideBanner);
    t.Method("DestroyBanner", &Self::DestroyBanner);
    t.Method("BannerLoaded", &Self::BannerLoaded);
    t.Method("OnAdMobBannerFailed", &Self::OnAdMobBannerFailed);
    t.Method("RequestAdmobInterstitial", &Self::RequestAdmobInterstitial);
    t.Method("ShowAdmobInterstitial", &Self::ShowAdmobInterstitial);
    // ShowChartboost has two overloads, so its bare address would be ambiguous; the cast picks the
    // one without parameters.
    t.Method("ShowChartboost", static_cast<void (Self::*)()>(&Self::ShowChartboost));
    t.Method("RequestChartboost", &Self::RequestChartboost);
    t.Method("OnInterstitialFailed", &Self::OnInterstitialFailed);
    t.Method("LogEvent", &Self::LogEvent);
    t.Method("RequestVideoAd", &Self::RequestVideoAd);
    t.Method("ShowVideoAd", &Self::ShowVideoAd);
    t.Method("ShowAd", &Self::ShowAd);
    t.Method("RequestNativeAd", &Self::RequestNativeAd);
    t.Method("ShowNativeAd", &Self::ShowNativeAd);
    t.Method("DismissNativeAd", &Self::DismissNativeAd);
    t.Method("InitializeAnalytics", &Self::InitializeAnalytics);
    t.Method("DetectCountry", &Self::DetectCountry);
    // Registered as a message because rewards arrive by this name, sent to the object that was
    // passed as the sender. Renaming it here alone would cut the reward off from its callback.
    t.Message("CallBackMethod", &Self::CallBackMethod);
}
ENGINE_REGISTER(AdsManager)

void AdsManager::Awake() {
    engine::Ref<AdsManager> self = this;
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener([self](const std::string& name, int) {
        // The loading scene is left out, so a load that passes through it asks for the banner only
        // when the next scene is in.
        if (self && self->admob && name != SceneNames::kLoading) self->admob->ShowBanner();
    });
}

void AdsManager::Start() {
    // A children's game sends no personalisation signals and collects nothing.
    InitializeAnalytics();
    // Comes after InitializeAnalytics, so the privacy settings are made before the adapter is set
    // up.
    Init();
}

void AdsManager::Update() {
    // Asked anew every frame, so the banner follows a gate or dialog that opens or closes without
    // telling this class.
    if (admob) admob->SetCovered(GameCovered());
}

// An id of 0 means no listener is registered; clearing it makes a second call do nothing.
void AdsManager::OnDestroy() {
    if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
}

// The three are judged differently: the gate by its own flag, DialogsScript only while visible,
// since it can exist unseen, and the privacy notice as soon as one is found in the scene.
bool AdsManager::GameCovered() {
    if (ParentalGate::IsOpen()) return true;
    if (auto* dialogs = engine::GameObject::FindObjectOfType<DialogsScript>(); dialogs && dialogs->visible())
        return true;
    return engine::GameObject::FindObjectOfType<PrivacyPolicyDialog>() != nullptr;
}

// Callers put this last in their conditions, so the log line appears only when the checks before
// it have passed.
bool AdsManager::Uncovered(const char* what) {
    if (!GameCovered()) return true;
    Log::Info(Str("AdsManager: no ", what, " over the gate, a dialog or the privacy notice"));
    return false;
}

bool AdsManager::Has(const char* what) const {
    if (admob) return true;
    Log::Error(Str(gameObject()->Path(), ": AdsManager.", what, ": admob is not set on the template"));
    return false;
}

void AdsManager::Init() {
    if (Has("Init")) admob->Init();
}

void AdsManager::RequestBanner() {
    if (Has("RequestBanner")) admob->RequestBanner();
}

void AdsManager::ShowBanner() {
    if (admob) admob->ShowBanner();
}

void AdsManager::HideBanner() {
    if (admob) admob->HideBanner();
}

void AdsManager::DestroyBanner() {
    isBannerLoaded = false;
    if (admob) admob->DestroyBanner();
}

void AdsManager::BannerLoaded() {
    isBannerLoaded = true;
}

void AdsManager::OnAdMobBannerFailed() {
    if (isBannerFailed) return;
    isBannerFailed = true;
    isBannerLoaded = false;
}

void AdsManager::RequestAdmobInterstitial() {
    if (Has("RequestAdmobInterstitial")) admob->RequestInterstitial();
}

// With no ad loaded it returns before Uncovered, so nothing is logged for a showing that could not
// have happened.
void AdsManager::ShowAdmobInterstitial() {
    if (!admob || !admob->IsInterLoaded() || !Uncovered("interstitial")) return;
    admob->ShowInterstitial();
}

void AdsManager::ShowChartboost() {
    ShowAdmobInterstitial();
}

void AdsManager::ShowChartboost(bool) {
    ShowAdmobInterstitial();
}

// The callback is replaced before the checks, so a refused showing still drops the earlier one.
void AdsManager::ShowAdmobRewardedInterstitial(std::function<void()> onSuccessEvent) {
    onVideoSuccessEvent = std::move(onSuccessEvent);
    if (!Has("ShowAdmobRewardedInterstitial") || !Uncovered("rewarded interstitial")) return;
    admob->ShowRewardedInter(gameObject());
}

void AdsManager::RequestVideoAd() {
    if (Has("RequestVideoAd")) admob->RequestRewardedVideo();
}

// Leaves `onVideoSuccessEvent` alone: a reward from this showing runs whichever callback was
// stored last.
void AdsManager::ShowVideoAd() {
    if (Has("ShowVideoAd") && Uncovered("video")) admob->ShowVideoAd(gameObject());
}

void AdsManager::ShowRewardedVideoAd(std::function<void()> onSuccessEvent) {
    ShowRewardedVideoAd(std::move(onSuccessEvent), true);
}

void AdsManager::ShowRewardedVideoAd(std::function<void()> onSuccessEvent, bool showToast) {
    onVideoSuccessEvent = std::move(onSuccessEvent);
    if (!Has("ShowRewardedVideoAd")) return;
    // A loaded video ends the call here even when the game is covered: the showing is refused with
    // no toast and no new request, and the video is not used up.
    if (admob->IsVideoAdLoaded()) {
        if (Uncovered("video")) admob->ShowVideoAd(gameObject());
        return;
    }
    if (!showToast) return;
    if (auto* toast = gameObject()->GetComponent<ShowToast>()) {
        toast->showToastOnUiThread(Language::Text(kNoVideos));
    } else {
        Log::Warning(Str(gameObject()->Path(), ": no ShowToast to say that no video is available"));
    }
    // Loads a video for a later try; nothing here shows it when it arrives, so the player has to
    // ask again.
    admob->RequestRewardedVideo();
}

void AdsManager::ShowAd() {
    ShowRewardedVideoAd([] { Log::Info("ascsdcsd"); }, false);
}

// Does not turn to `admob` when nothing is shown, unlike the overload with a callback. `caller` is
// only remembered in `callSender`; the sender passed on is this object.
void AdsManager::ShowVideoNetworkAd(engine::GameObject* caller, bool isRewarded) {
    callSender = caller;
    if (videoAd && Uncovered("video")) videoAd->ShowAd(gameObject(), isRewarded);
}

void AdsManager::ShowVideoNetworkAd(std::function<void()> onSuccessEvent, bool isRewarded) {
    // Copied, not moved, because the fallback below still needs `onSuccessEvent`.
    onVideoSuccessEvent = onSuccessEvent;
    if (videoAd && Uncovered("video")) {
        videoAd->ShowAd(gameObject(), isRewarded);
        // IsAdAvailable always answers false, so the call goes on to the adapter's rewarded video,
        // with a toast if none is loaded.
        if (videoAd->IsAdAvailable()) return;
    }
    ShowRewardedVideoAd(std::move(onSuccessEvent));
}

void AdsManager::CallBackMethod(bool) {
    // Calling an empty std::function throws, hence the test: a reward can come before any callback
    // has been stored.
    if (onVideoSuccessEvent) onVideoSuccessEvent();
}

void AdsManager::RequestNativeAd() {
    if (Has("RequestNativeAd")) admob->RequestNativeAd();
}

bool AdsManager::IsNativeAdLoaded() const {
    return admob && admob->IsNativeAdLoaded();
}

void AdsManager::ShowNativeAd() {
    if (Has("ShowNativeAd")) admob->ShowNativeAd();
}

void AdsManager::DismissNativeAd() {
    if (Has("DismissNativeAd")) admob->DismissNativeAd();
}

void AdsManager::InitializeAnalytics() {
    engine::Analytics::SetUserProperty("allow_personalized_ads", "NO");
    engine::Analytics::SetAnalyticsCollectionEnabled(false);
    analyticsInitialized = true;
}

engine::Routine AdsManager::DetectCountry() {
    // Shared with the answer's callback, which may come after this routine has stopped.
    auto answer = std::make_shared<std::optional<engine::WebResponse>>();
    const std::string address = engine::Config::Get("geolocation");
    engine::Web::GetJson(address, [answer](const engine::WebResponse& r) { *answer = r; });
    while (!answer->has_value()) co_await engine::NextFrame();
    // The first star reaches the optional, the second the response in it; the loop above has made
    // sure there is one.
    const engine::WebResponse r = **answer;
    if (r.status == 0) {
        Log::Info(Str("AdsManager: the country lookup got no answer: ", r.error));
    } else {
        Country found;
        std::string why;
        if (r.ok && Country::Read(r, found, why)) {
            country = std::move(found);
        } else {
            // The reason in brackets is `why` if Read gave one, else the response's own error,
            // else nothing: a failed request with the error "timeout" never reaches Read and ends
            // in " (timeout)".
            Log::Warning(Str("AdsManager: the country lookup's answer from ", address,
                             " is not the JSON it expects; no country is kept",
                             why.empty() ? r.error.empty() ? "" : " (" + r.error + ")" : " (" + why + ")"));
        }
    }
    Init();
}

}  // namespace game
