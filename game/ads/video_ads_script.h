#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}

namespace game {

// The second video network: present for its settings only; it never has a video.
class VideoAdsScript : public engine::Script {
    ENGINE_COMPONENT(VideoAdsScript)

public:
    std::string iosGameId;
    std::string androidGameId;
    std::string zoneId;
    bool testMode = true;
    engine::Ref<engine::GameObject> callSender;

    void ShowAd(engine::GameObject* sender, bool showRewardedVideo);
    bool IsAdAvailable() const { return false; }
};

}  // namespace game
