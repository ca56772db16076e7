#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class AdLoader;
class NativeAd;
}  // namespace engine

namespace game {

class AdmobNativeAd;

// The adapter's native ad: loads one and hands it to the scene's native-ad panel to lay out.
class NativeAdScript : public engine::Script {
    ENGINE_COMPONENT(NativeAdScript)

public:
    std::shared_ptr<engine::NativeAd> adNative;
    bool isAdLoaded = false;
    bool canShow = false;
    std::string idNative;
    engine::Ref<AdmobNativeAd> nativeAdPanel;

    void Init(const std::string& id);
    void RequestNativeAd();
    void LoadAd();
    void ShowAd();
    void DismissAd();

private:
    std::shared_ptr<engine::AdLoader> loader_;
};

}  // namespace game
