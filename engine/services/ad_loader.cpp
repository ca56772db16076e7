/*
 * Turns a load request into a native ad or an error for the loader's handlers, and drops the
 * answer once nobody holds the loader any more.
 */
#include "engine/services/ad_loader.h"

#include "engine/services/mobile_ads.h"
#include "engine/services/native_ad.h"

namespace engine {

std::shared_ptr<AdLoader> AdLoader::Create(const std::string& adUnitId) {
    return std::shared_ptr<AdLoader>(new AdLoader(adUnitId));
}

void AdLoader::LoadAd(const AdRequest& request) {
    std::weak_ptr<AdLoader> self = weak_from_this();
    MobileAds::Load(
        MobileAds::kNative, adUnitId_, request, [self] { return !self.expired(); },
        [self](const std::string& error) {
            // The lock keeps the loader alive while its handler runs, even if the handler lets go
            // of the last outside reference.
            auto loader = self.lock();
            if (!loader) return;
            if (!error.empty()) {
                if (loader->onAdFailedToLoad) loader->onAdFailedToLoad(AdError::FromMessage(error));
            } else if (loader->onNativeAdLoaded) {
                loader->onNativeAdLoaded(std::make_shared<NativeAd>());
            }
        });
}

}  // namespace engine
