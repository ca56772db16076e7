#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class NativeAd;
class RawImage;
class Text;
}  // namespace engine

namespace game {

// The scene's native-ad panel: lays out the ad it is handed on the next frame.
class AdmobNativeAd : public engine::Script {
    ENGINE_COMPONENT(AdmobNativeAd)

public:
    std::shared_ptr<engine::NativeAd> adNative;
    bool canShow = false;
    engine::Ref<engine::GameObject> nativeAdPanel;
    engine::Ref<engine::RawImage> adChoices;
    engine::Ref<engine::RawImage> adImage;
    engine::Ref<engine::RawImage> adIcon;
    engine::Ref<engine::Text> adHeadline;
    engine::Ref<engine::Text> adBodyText;
    engine::Ref<engine::Text> adAdvertiser;
    engine::Ref<engine::Text> adCallToAction;

    void Update() override;
};

}  // namespace game
