/*
 * Sets up the main menu and answers its buttons. Start finds the sound player, shows the stored
 * mute flags on the two icons, sets the hand bobbing, gets the music and the ads manager, and then
 * checks whether the player has come from the table. The mute flags live in the stored keys, so
 * each click reads the flag, writes its opposite and sets the icon to match. Missing scene objects
 * are tolerated: the part that needs them is skipped, in several cases with an error in the log.
 */
#include "game/menus/main_menu_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/music.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"

namespace game {

namespace {
constexpr const char* kAdsManagerName = "AdsManager";
constexpr float kHandTopY = -0.617f;  // world units
constexpr float kHandBobTime = 1.3f;
constexpr float kRateDialogDelay = 2.0f;
}  // namespace

void MainMenuScene::Describe(engine::TypeInfo<MainMenuScene>& t) {
    using Self = MainMenuScene;
    t.Base<engine::Script>();
    t.Field("stars", &Self::stars);
    t.Field("hand", &Self::hand);
    t.Field("music", &Self::music);
    t.Field("sound", &Self::sound);
    t.Field("musicOnSprite", &Self::musicOnSprite);
    t.Field("musicOffSprite", &Self::musicOffSprite);
    t.Field("soundOnSprite", &Self::soundOnSprite);
    t.Field("soundOffSprite", &Self::soundOffSprite);
    t.Field("dialogs", &Self::dialogs);
    t.Field("mmMusic", &Self::mmMusic);
    t.Field("adsManagerPrefab", &Self::adsManagerPrefab);
    t.Method("PlayClicked", &Self::PlayClicked);
    t.Method("MoreGamesClicked", &Self::MoreGamesClicked);
    t.Method("RateClicked", &Self::RateClicked);
    t.Method("MusicClicked", &Self::MusicClicked);
    t.Method("SoundClicked", &Self::SoundClicked);
    t.Method("ShowRateDialog", &Self::ShowRateDialog);
}
ENGINE_REGISTER(MainMenuScene)

void MainMenuScene::Start() {
    engine::Application::SetTargetFrameRate(60);
    engine::GameObject* sfxObject = engine::GameObject::Find("Sfx");
    sfx = sfxObject ? sfxObject->GetComponent<Sfx>() : nullptr;
    if (!sfx)
        engine::Log::Error(
            "MainMenuScene: no object \"Sfx\" with an Sfx in the scene; the menu stays silent");

    // Only the muted case changes a picture; otherwise the icon keeps the one set in the scene.
    if (StoredKeys::mfx.Read() == 1 && music) music->sprite = musicOffSprite;
    if (StoredKeys::sfx.Read() == 1 && sound) sound->sprite = soundOffSprite;

    if (hand) {
        // Moves from the height set in the scene to kHandTopY and back without end. One way takes
        // 1.3 s, so a full bob takes 2.6 s.
        engine::Tween::MoveY(hand, kHandTopY, kHandBobTime)
            .SetLoops(engine::kLoopForever, engine::LoopType::PingPong)
            .SetEase(engine::Ease::InOutSine);
    }

    engine::GameObject* musicObject = Music::Create();
    gameMusic = musicObject ? musicObject->GetComponent<engine::AudioSource>() : nullptr;

    // Has to come before the check below, which uses adsManager.
    FindOrMakeAdsManager();

    // The rate dialog does not depend on the ads: without a manager only the interstitial is
    // skipped.
    if (StoredKeys::isFromGamePlay.Read() == 1) {
        if (adsManager) adsManager->ShowAdmobInterstitial();
        Invoke("ShowRateDialog", kRateDialogDelay);
    }
    // Cleared once it has been used, so a later start of this menu asks again only if the flag has
    // been set to 1 in between.
    StoredKeys::isFromGamePlay.Write(0);
}

// An object that already carries the name is used as it is; the template and the adsEnabled
// setting matter only when there is none.
void MainMenuScene::FindOrMakeAdsManager() {
    engine::GameObject* go = engine::GameObject::Find(kAdsManagerName);
    if (!go) {
        // With ads turned off in the settings, or no template, every caller goes without.
        if (adsManagerPrefab.empty() || !engine::Config::GetFlag("adsEnabled", true)) return;
        go = engine::Instantiate(adsManagerPrefab);
        if (!go) {
            engine::Log::Error(engine::Str(gameObject()->Path(), ": MainMenuScene.adsManagerPrefab \"",
                                           adsManagerPrefab.path(), "\" could not be made"));
            return;
        }
        // The object outlives this scene, and the name set next is what Find looks for, so a later
        // visit to the menu picks it up instead of making a second one.
        engine::DontDestroyOnLoad(go);
        go->SetName(kAdsManagerName);
    }
    adsManager = go->GetComponent<AdsFacade>();
    if (!adsManager)
        engine::Log::Error(
            engine::Str(gameObject()->Path(), ": \"", kAdsManagerName, "\" has no ads manager"));
}

void MainMenuScene::ButtonSound() {
    if (sfx) sfx->PlayButtonSound();
}

void MainMenuScene::PlayClicked() {
    ButtonSound();
    engine::SceneManager::LoadScene(SceneNames::kSelection);
}

void MainMenuScene::MoreGamesClicked() {
    ButtonSound();
    const std::string listing = engine::Config::Get("makerStoreListing");
    // Without a listing in the settings the button makes its sound and opens nothing.
    if (!listing.empty()) engine::Application::OpenURL(listing);
}

void MainMenuScene::RateClicked() {
    ButtonSound();
    if (dialogs) {
        dialogs->RateClicked();
    } else {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": MainMenuScene.dialogs is not set"));
    }
}

void MainMenuScene::MusicClicked() {
    ButtonSound();
    // Holds the new state, not the old one: a stored 0 gives true, so 1 is written, the off
    // picture is shown and the music stops. A stored 1 goes the other way.
    const bool muted = StoredKeys::mfx.Read() == 0;
    StoredKeys::mfx.Write(muted ? 1 : 0);
    if (music) music->sprite = muted ? musicOffSprite : musicOnSprite;
    // The flag and the icon are already changed, so the choice is kept even when there is no music
    // source to act on.
    if (!gameMusic) return;
    if (muted) {
        gameMusic->Stop();
    } else {
        gameMusic->Play();
    }
}

void MainMenuScene::SoundClicked() {
    // The new state, as in MusicClicked. No source is stopped here, since the sound player reads
    // the flag itself at each play.
    const bool muted = StoredKeys::sfx.Read() == 0;
    StoredKeys::sfx.Write(muted ? 1 : 0);
    if (sound) sound->sprite = muted ? soundOffSprite : soundOnSprite;
    // After the flip, so only turning sound on is heard.
    ButtonSound();
}

void MainMenuScene::ShowRateDialog() {
    if (dialogs) {
        dialogs->ShowRateDialog();
    } else {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": MainMenuScene.dialogs is not set"));
    }
}

}  // namespace game
