/*
 * Owns one banner view and decides when it is seen. Two flags are kept apart: wanted_ is what the
 * game asked for through Show and Hide, covered_ is whether a gate or dialog is up, and Apply
 * shows the view only when wanted_ is true and covered_ false. A request replaces the old view
 * with a new one, which starts out wanted.
 */
#include "game/ads/banner.h"

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/services/banner_view.h"
#include "game/ads/ad_mob_script.h"

namespace game {

using engine::Log;

Banner::Banner(std::string id) : bannerID(std::move(id)) {}

Banner::~Banner() {
    // The view would stay on the screen, answering a part that is gone.
    if (bannerView) bannerView->Destroy();
}

void Banner::RequestBanner() {
    if (isBannerLoaded) return;
    Make(true);
}

void Banner::RequestSimpleBanner(bool hideOnLoad) {
    if (isBannerLoaded) return;
    hideBannerOnLoad = hideOnLoad;
    Make(false);
}

void Banner::Make(bool adaptive) {
    // A view that is only forgotten stays on the screen: every request would add one.
    if (bannerView) bannerView->Destroy();
    // The adaptive size follows the canvas width; the simple banner uses the SDK's standard size.
    const engine::AdSize size = adaptive
                                    ? engine::AdSize::LandscapeAnchoredAdaptive(engine::Screen::canvasSize().x)
                                    : engine::AdSize::Banner();
    bannerView = engine::BannerView::Create(bannerID, size, engine::AdPosition::Top);
    engine::BannerView* view = bannerView.get();
    wanted_ = true;
    // Capturing this relies on the destructor, which destroys the view before this part goes.
    view->onBannerAdLoaded = [this] {
        if (hideBannerOnLoad) wanted_ = false;
        Apply();
        Log::Info("HandleAdLoaded event received.");
    };
    view->onBannerAdLoadFailed = [](const engine::AdError& error) {
        Log::Info("HandleFailedToReceiveAd event received with message: " + error.message);
    };
    view->onAdFullScreenContentOpened = [] { Log::Info("HandleAdOpened event received"); };
    view->onAdFullScreenContentClosed = [] { Log::Info("HandleAdClosed event received"); };
    // Called before loading so that a view made while a dialog is up starts hidden.
    Apply();
    view->LoadAd(AdMobScript::createAdRequest());
}

void Banner::Show() {
    wanted_ = true;
    Apply();
}

void Banner::Hide() {
    wanted_ = false;
    Apply();
}

void Banner::Destroy() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

bool Banner::IsLoaded() const {
    return bannerView && bannerView->loaded();
}

void Banner::SetCovered(bool covered) {
    // The manager repeats its state every frame, so only a change goes on to the view.
    if (covered_ == covered) return;
    covered_ = covered;
    Apply();
}

void Banner::Apply() {
    if (!bannerView) return;
    // Show under a dialog sets wanted_ but the view stays hidden until covered_ clears; Hide under
    // a dialog keeps it hidden after that too.
    if (wanted_ && !covered_) {
        bannerView->Show();
    } else {
        bannerView->Hide();
    }
}

}  // namespace game
