/*
 * Describes the button's two settings and its ShowAd method to the engine's reflection; ShowAd has
 * an empty body, so a press changes nothing.
 */
#include "game/ads/video_ads_rewarded_button.h"

#include "engine/reflect/type_info.h"

namespace game {

void VideoAdsRewardedButton::Describe(engine::TypeInfo<VideoAdsRewardedButton>& t) {
    using Self = VideoAdsRewardedButton;
    t.Base<engine::Script>();
    t.Field("zoneId", &Self::zoneId);
    t.Field("rewardQty", &Self::rewardQty);
    t.Method("ShowAd", &Self::ShowAd);
}
ENGINE_REGISTER(VideoAdsRewardedButton)

}  // namespace game
