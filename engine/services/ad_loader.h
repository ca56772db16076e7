#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_error.h"
#include "engine/services/ad_request.h"

namespace engine {

class NativeAd;

// Loads native test ads for one ad unit; each answer arrives on the main loop.
class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    static std::shared_ptr<AdLoader> Create(const std::string& adUnitId);

    std::function<void(std::shared_ptr<NativeAd>)> onNativeAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onNativeAdClicked;

    void LoadAd(const AdRequest& request);
    const std::string& adUnitId() const { return adUnitId_; }

private:
    explicit AdLoader(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    std::string adUnitId_;
};

}  // namespace engine
