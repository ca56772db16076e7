#pragma once

#include <functional>

namespace game {

// What the game asks of advertising. The ads manager on the scene object "AdsManager"
// implements it; callers find it when their scene starts and skip every call without it.
class AdsFacade {
public:
    virtual ~AdsFacade() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Shows an interstitial only when one is loaded.
    virtual void ShowAdmobInterstitial() = 0;
    // Asks for a rewarded video (the second network's; it never has one, so the ad network's);
    // `onSuccessEvent` runs once a video has been watched to its end.
    virtual void ShowVideoNetworkAd(std::function<void()> onSuccessEvent, bool isRewarded) = 0;

    // The facade on "AdsManager", or null when the game runs without one.
    static AdsFacade* Find();
};

}  // namespace game
