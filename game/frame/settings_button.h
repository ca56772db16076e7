#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

namespace game {

class DialogsScript;
class LanguagePanel;
class ScreenShotScript;
class Sfx;

// The settings button of a playing scene: unfolds its menu (three buttons sideways, the rest
// downwards) and folds it back, and owns the scene's next and back buttons and the black
// cover that fades every scene in. The menu buttons are its children in order, all but the
// last three.
class SettingsButton : public engine::Script {
    ENGINE_COMPONENT(SettingsButton)

public:
    // Children at the end of the settings button that are not menu buttons.
    static constexpr int kNonMenuChildren = 3;
    // The first menu buttons go sideways; the column below holds the rest and still leaves
    // room for the back button on a 720-high screen.
    static constexpr int kSideways = 3;
    static constexpr float kMoveTime = 0.25f;
    // Longer than a move, so a tap never lands on buttons still travelling.
    static constexpr float kClickLock = 0.4f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kBackButtonGap = 6;

    float xFactor = 100;
    float yFactor = 100;
    engine::Ref<engine::Image> settingsButtonImage;
    engine::Sprite settingsPressedSprite;
    engine::Sprite settingsDisabledSprite;
    engine::Ref<engine::Image> music;
    engine::Sprite musicOnSprite;
    engine::Sprite musicOffSprite;
    engine::Ref<engine::Image> sound;
    engine::Sprite soundOnSprite;
    engine::Sprite soundOffSprite;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<DialogsScript> dialogs;
    engine::Ref<ScreenShotScript> screenShot;
    engine::Ref<LanguagePanel> languagePanel;
    engine::Ref<engine::ParticleSystem> successParticles;
    engine::AudioClip applaudeSound;
    engine::Ref<engine::GameObject> blackBg;
    engine::Event<> additionalEventOnNextClick;
    engine::Event<> additionalEventOnBackClick;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SettingsClicked();
    void HideButton(engine::GameObject* btn);
    void ActiveSettingsButton();
    void HomeClicked();
    void RestartClicked();
    void CamerClicked();
    void RateClicked();
    void FBLikeClicked();
    void MusicClicked();
    void SoundClicked();
    // The globe: the language panel, past the grown-ups' gate.
    void LanguageClicked();
    void ShowNextButton(const std::string& scene, bool doAnimate);
    void ShowNextButton(const std::string& scene, bool doAnimate, bool playVoiceOver);
    void HideNextButton();
    void ShowBackButton(const std::string& scene);
    void HideBackButton();
    void NextClicked();
    void BackClicked();

    bool menuOpen() const { return isMenuOpen; }
    bool clickable() const { return canClick; }
    const std::string& storedNextScene() const { return nextScene; }
    const std::string& storedPrevScene() const { return prevScene; }

private:
    engine::Routine UnlockClick();
    void PlayButtonSound();
    void PopNextButton();

    bool canClick = true;
    bool isMenuOpen = false;
    engine::Ref<Sfx> sfx;
    std::string prevScene;
    std::string nextScene;
    engine::Ref<engine::AudioSource> gameMusic;
};

}  // namespace game
