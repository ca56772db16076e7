/*
 * Fills a native-ad panel from an ad object that other code hands over. The caller sets adNative
 * and raises canShow; the next Update copies the textures and texts into the widgets, registers
 * their game objects with the ad and then opens the panel. Widgets that are not set are skipped.
 */
#include "game/ads/admob_native_ad.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/services/native_ad.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace game {

void AdmobNativeAd::Describe(engine::TypeInfo<AdmobNativeAd>& t) {
    using Self = AdmobNativeAd;
    t.Base<engine::Script>();
    t.Field("canShow", &Self::canShow);
    t.Field("nativeAdPanel", &Self::nativeAdPanel);
    t.Field("adChoices", &Self::adChoices);
    t.Field("adImage", &Self::adImage);
    t.Field("adIcon", &Self::adIcon);
    t.Field("adHeadline", &Self::adHeadline);
    t.Field("adBodyText", &Self::adBodyText);
    t.Field("adAdvertiser", &Self::adAdvertiser);
    t.Field("adCallToAction", &Self::adCallToAction);
}
ENGINE_REGISTER(AdmobNativeAd)

void AdmobNativeAd::Update() {
    // If canShow is raised before the ad is there, it stays raised and the panel is filled once
    // adNative arrives.
    if (!canShow || !adNative) return;
    // One handover gives one pass; a later ad needs canShow raised again.
    canShow = false;
    engine::NativeAd& ad = *adNative;
    if (adImage) adImage->texture = ad.GetImageTexture();
    if (adChoices) adChoices->texture = ad.GetAdChoicesLogoTexture();
    if (adIcon) adIcon->texture = ad.GetIconTexture();
    if (adHeadline) adHeadline->text = ad.GetHeadlineText();
    if (adBodyText) adBodyText->text = ad.GetBodyText();
    if (adAdvertiser) adAdvertiser->text = ad.GetAdvertiserText();
    if (adCallToAction) adCallToAction->text = ad.GetCallToActionText();
    // An unset widget is registered as null, since ref->gameObject() must not be called on an
    // empty reference.
    auto go = [](auto& ref) -> engine::GameObject* { return ref ? ref->gameObject() : nullptr; };
    ad.RegisterImageGameObject(go(adImage));
    ad.RegisterAdChoicesLogoGameObject(go(adChoices));
    ad.RegisterIconImageGameObject(go(adIcon));
    ad.RegisterHeadlineTextGameObject(go(adHeadline));
    ad.RegisterBodyTextGameObject(go(adBodyText));
    ad.RegisterAdvertiserTextGameObject(go(adAdvertiser));
    ad.RegisterCallToActionGameObject(go(adCallToAction));
    // Opened last, so the panel never appears with the previous ad's content.
    if (nativeAdPanel) nativeAdPanel->SetActive(true);
}

}  // namespace game
