/*
 * Runs a banner from creation to Destroy. Create hands the view to the test screen before anything
 * is loaded, LoadAd marks it loaded when the answer comes, and Show, Hide and Destroy change its
 * flags and refresh the screen. A waiting load holds the view only weakly.
 */
#include "engine/services/banner_view.h"

#include "engine/services/mobile_ads.h"
#include "engine/services/test_ad_screen.h"

namespace engine {

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(adUnitId, size, position));
    TestAdScreen::AddBanner(view);
    return view;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    std::weak_ptr<BannerView> self = weak_from_this();
    MobileAds::Load(
        MobileAds::kBanner, adUnitId_, request,
        [self] {
            auto v = self.lock();
            return v && !v->destroyed_;
        },
        [self](const std::string& error) {
            auto v = self.lock();
            if (!v) return;
            if (!error.empty()) {
                if (v->onBannerAdLoadFailed) v->onBannerAdLoadFailed(AdError::FromMessage(error));
                return;
            }
            // Set before the handler runs, so loaded() is already true there. No Refresh is needed
            // here: the delivery loop in MobileAds refreshes the screen after its events.
            v->loaded_ = true;
            if (v->onBannerAdLoaded) v->onBannerAdLoaded();
        });
}

// The screen follows at once, so the frame being drawn already shows the change.
void BannerView::Show() {
    visible_ = true;
    TestAdScreen::Refresh();
}

void BannerView::Hide() {
    visible_ = false;
    TestAdScreen::Refresh();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // From here on a load still waiting drops its answer, since its alive check reads this flag.
    destroyed_ = true;
    visible_ = false;
    TestAdScreen::RemoveBanner(this);
    TestAdScreen::Refresh();
}

}  // namespace engine
