#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace game {

class AdsManager;

// The ads test panel: a button for each thing to try on the facade and the adapter.
class TestScript : public engine::Script {
    ENGINE_COMPONENT(TestScript)

public:
    engine::Ref<AdsManager> adsManager;

    void Start() override;
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void ShowVideo();

private:
    bool Has(const char* what) const;
};

}  // namespace game
