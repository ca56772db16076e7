#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"
#include "game/ads/ads_facade.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class DialogsScript;
class Sfx;

// The title screen. Makes the two objects that live for the whole run (the music and the
// ads facade), offers Play, the sound toggles, rate and more games, and on a return from
// play shows an interstitial and then the rate dialog.
class MainMenuScene : public engine::Script {
    ENGINE_COMPONENT(MainMenuScene)

public:
    engine::Ref<engine::Transform> stars;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::Image> music;
    engine::Ref<engine::Image> sound;
    engine::Sprite musicOnSprite;
    engine::Sprite musicOffSprite;
    engine::Sprite soundOnSprite;
    engine::Sprite soundOffSprite;
    engine::Ref<DialogsScript> dialogs;
    engine::AudioClip mmMusic;  // kept for the scene file; the music object plays its own clip
    // The ads facade's template; none is made when it is empty or "adsEnabled" is false.
    engine::Template adsManagerPrefab;

    void Start() override;

    void PlayClicked();
    void MoreGamesClicked();
    void RateClicked();
    void MusicClicked();
    void SoundClicked();
    void ShowRateDialog();

private:
    void FindOrMakeAdsManager();
    void ButtonSound();

    engine::Ref<Sfx> sfx;
    engine::Ref<AdsFacade> adsManager;
    engine::Ref<engine::AudioSource> gameMusic;
};

}  // namespace game
