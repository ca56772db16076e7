/*
 * Describes the network's ids and test switch to the engine's reflection and gives ShowAd an empty
 * body: the sender is neither stored nor told, so no caller may wait for its message.
 */
#include "game/ads/video_ads_script.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"

namespace game {

void VideoAdsScript::Describe(engine::TypeInfo<VideoAdsScript>& t) {
    using Self = VideoAdsScript;
    t.Base<engine::Script>();
    t.Field("iosGameId", &Self::iosGameId);
    t.Field("androidGameId", &Self::androidGameId);
    t.Field("zoneId", &Self::zoneId);
    t.Field("testMode", &Self::testMode);
}
ENGINE_REGISTER(VideoAdsScript)

void VideoAdsScript::ShowAd(engine::GameObject*, bool) {}

}  // namespace game
