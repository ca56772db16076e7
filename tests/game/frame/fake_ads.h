#pragma once

#include "engine/core/script.h"
#include "game/ads/ads_facade.h"

namespace game {

// Stands in for the ads manager on "AdsManager" and counts what it was asked.
class FakeAds : public engine::Script, public AdsFacade {
    ENGINE_COMPONENT(FakeAds)

public:
    int bannersShown = 0;
    int bannersHidden = 0;
    int interstitials = 0;
    int videosAsked = 0;
    std::function<void()> videoSuccess;  // what a rewarded video would run

    void ShowBanner() override { ++bannersShown; }
    void HideBanner() override { ++bannersHidden; }
    void ShowAdmobInterstitial() override { ++interstitials; }
    void ShowVideoNetworkAd(std::function<void()> onSuccessEvent, bool) override {
        ++videosAsked;
        videoSuccess = std::move(onSuccessEvent);
    }

    // A survivor "AdsManager" with a FakeAds, as the main menu keeps its ads manager.
    static FakeAds* Create();
};

}  // namespace game
