/*
 * Runs the menu inside a scene and the way from one scene to the next. SettingsClicked slides the
 * child buttons out or back, with canClick shut until UnlockClick opens it again. ShowNextButton
 * and ShowBackButton remember a scene name that NextClicked and BackClicked use later: next passes
 * through the loading scene by way of Constants::nextScene, back goes straight there. The black
 * cover fades out in Awake and returns in NextClicked. Mute choices live in StoredKeys, which Sfx
 * reads too, so a toggle here reaches later sounds.
 */
#include "game/frame/settings_button.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/named_tween.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/ads/ads_facade.h"
#include "game/components/tween_transforms.h"
#include "game/decoration/screen_shot_script.h"
#include "game/frame/constants.h"
#include "game/frame/dialogs_script.h"
#include "game/frame/language_panel.h"
#include "game/frame/parental_gate.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::TweenArgs;
using engine::Vec3;

void SettingsButton::Describe(engine::TypeInfo<SettingsButton>& t) {
    using Self = SettingsButton;
    t.Base<engine::Script>();
    t.Field("xFactor", &Self::xFactor);
    t.Field("yFactor", &Self::yFactor);
    t.Field("settingsButtonImage", &Self::settingsButtonImage);
    t.Field("settingsPressedSprite", &Self::settingsPressedSprite);
    t.Field("settingsDisabledSprite", &Self::settingsDisabledSprite);
    t.Field("music", &Self::music);
    t.Field("musicOnSprite", &Self::musicOnSprite);
    t.Field("musicOffSprite", &Self::musicOffSprite);
    t.Field("sound", &Self::sound);
    t.Field("soundOnSprite", &Self::soundOnSprite);
    t.Field("soundOffSprite", &Self::soundOffSprite);
    t.Field("nextButton", &Self::nextButton);
    t.Field("backButton", &Self::backButton);
    t.Field("dialogs", &Self::dialogs);
    t.Field("screenShot", &Self::screenShot);
    t.Field("languagePanel", &Self::languagePanel);
    t.Field("successParticles", &Self::successParticles);
    t.Field("applaudeSound", &Self::applaudeSound);
    t.Field("blackBg", &Self::blackBg);
    t.Field("additionalEventOnNextClick", &Self::additionalEventOnNextClick);
    t.Field("additionalEventOnBackClick", &Self::additionalEventOnBackClick);
    // State a play may read back.
    t.Field("canClick", &Self::canClick);
    t.Field("isMenuOpen", &Self::isMenuOpen);
    t.Field("prevScene", &Self::prevScene);
    t.Field("nextScene", &Self::nextScene);

    t.Method("SettingsClicked", &Self::SettingsClicked);
    // SettingsClicked passes this method to NamedTween by the string "HideButton", so the name
    // here and there must stay the same.
    t.Method("HideButton", &Self::HideButton);
    t.Method("ActiveSettingsButton", &Self::ActiveSettingsButton);
    t.Method("HomeClicked", &Self::HomeClicked);
    t.Method("RestartClicked", &Self::RestartClicked);
    t.Method("CamerClicked", &Self::CamerClicked);
    t.Method("RateClicked", &Self::RateClicked);
    t.Method("FBLikeClicked", &Self::FBLikeClicked);
    t.Method("MusicClicked", &Self::MusicClicked);
    t.Method("SoundClicked", &Self::SoundClicked);
    t.Method("LanguageClicked", &Self::LanguageClicked);
    t.Method("HideNextButton", &Self::HideNextButton);
    t.Method("ShowBackButton", &Self::ShowBackButton);
    t.Method("HideBackButton", &Self::HideBackButton);
    t.Method("NextClicked", &Self::NextClicked);
    t.Method("BackClicked", &Self::BackClicked);
}
ENGINE_REGISTER(SettingsButton)

namespace {
constexpr engine::Color kOpaque{1, 1, 1, 1};
}  // namespace

// Both navigation buttons start hidden and wait for ShowNextButton and ShowBackButton. The cover
// is switched on here, so it may be left inactive in the scene.
void SettingsButton::Awake() {
    if (backButton) backButton->SetActive(false);
    if (nextButton) nextButton->SetActive(false);
    if (!blackBg) return;
    blackBg->SetActive(true);
    if (!blackBg->GetComponent<engine::Image>()) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": blackBg \"", blackBg->Path(),
                       "\" has no Image to fade"));
        return;
    }
    engine::Ref<GameObject> bg = blackBg;
    engine::Tween::Alpha(bg, 0, kFadeTime).OnComplete([bg] {
        if (!bg) return;
        bg->SetActive(false);
        // Opaque again, ready to cover the screen when next is clicked.
        if (auto* image = bg->GetComponent<engine::Image>()) image->color = kOpaque;
    });
}

// Sfx and Music are looked up by object name, and either may be missing: the button then works
// without sounds, or without music to stop and start.
void SettingsButton::Start() {
    GameObject* sfxObject = GameObject::Find("Sfx");
    sfx = sfxObject ? sfxObject->GetComponent<Sfx>() : nullptr;
    // Only the muted icons are set here; with sound on, the images keep the sprites the scene gave
    // them.
    if (StoredKeys::mfx.Read() == 1 && music) music->sprite = musicOffSprite;
    if (StoredKeys::sfx.Read() == 1 && sound) sound->sprite = soundOffSprite;
    if (nextButton) {
        // Mirrored across the screen's vertical centre line.
        const Vec3 p = transform()->position();
        nextButton->transform()->SetPosition({-p.x, p.y, p.z});
    }
    if (GameObject* musicObject = GameObject::Find("Music"))
        gameMusic = musicObject->GetComponent<engine::AudioSource>();
}

void SettingsButton::OnDisable() {
    // The unlock routine ends with the object (the camera entry hides it); without this the
    // button would refuse every tap once it is back.
    canClick = true;
}

void SettingsButton::PlayButtonSound() {
    if (sfx) sfx->PlayButtonSound();
}

// Unfolds or folds the menu, depending on isMenuOpen. Each target is counted from where the button
// stands now, so a second tap during a move would start from a half-way point and the buttons
// would not get back to their place; canClick prevents that.
void SettingsButton::SettingsClicked() {
    if (!canClick) return;
    // With ten children, seven are menu buttons: indexes 0 to 2 go sideways and 3 to 6 go down.
    // The count relies on child order, so a new menu button belongs before the last three.
    const int menuCount = transform()->childCount() - kNonMenuChildren;
    if (menuCount < 0) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": needs its menu buttons and ",
                       kNonMenuChildren, " more children, has ", transform()->childCount()));
        return;
    }
    PlayButtonSound();
    canClick = false;
    // Running distances, one per direction; only the one just used grows. At a factor of 100 the
    // sideways buttons travel 100, 200 and 300, and the column starts again at 100.
    float sx = xFactor;
    float sy = yFactor;
    for (int i = 0; i < menuCount; ++i) {
        GameObject* btn = transform()->GetChild(i)->gameObject();
        btn->SetActive(true);
        const Vec3 p = btn->transform()->localPosition();
        const bool sideways = i < kSideways;
        TweenArgs args{{"time", kMoveTime}, {"islocal", true}};
        if (!isMenuOpen) {
            args.Set(sideways ? "x" : "y", sideways ? p.x + sx : p.y - sy);
            args.Set("easetype", "easeOutBack");
        } else {
            args.Set(sideways ? "x" : "y", sideways ? p.x - sx : p.y + sy);
            args.Set("easetype", "easeInBack");
            // Each button is hidden when its own move ends, not before, so the fold can be seen;
            // btn comes back to HideButton as the parameter.
            args.Set("oncomplete", "HideButton");
            args.Set("oncompletetarget", static_cast<engine::Object*>(this));
            args.Set("oncompleteparams", static_cast<engine::Object*>(btn));
        }
        engine::NamedTween::MoveTo(btn, args);
        (sideways ? sx : sy) += sideways ? xFactor : yFactor;
    }
    // After the loop sy is one step past the last column button, hence the subtraction. Four
    // buttons at 100 give 500 - 100 + 6 = 406, which is taken off y when opening and added when
    // folding, so the button returns to where it was.
    if (backButton) {
        // Out of the column's way, whether it shows or not.
        const float step = sy - yFactor + kBackButtonGap;
        const float y = backButton->transform()->localPosition().y;
        engine::NamedTween::MoveTo(backButton, {{"y", isMenuOpen ? y + step : y - step},
                                                {"time", kMoveTime},
                                                {"islocal", true},
                                                {"easetype", isMenuOpen ? "easeInBack" : "easeOutBack"}});
    }
    // Flipped only now, since the loop and the back button's move read the old state to choose
    // their direction.
    isMenuOpen = !isMenuOpen;
    if (settingsButtonImage)
        settingsButtonImage->sprite = isMenuOpen ? settingsPressedSprite : settingsDisabledSprite;
    StartCoroutine(UnlockClick());
}

engine::Routine SettingsButton::UnlockClick() {
    co_await engine::Wait(kClickLock);
    canClick = true;
}

void SettingsButton::HideButton(GameObject* btn) {
    if (btn) btn->SetActive(false);
}

void SettingsButton::ActiveSettingsButton() {
    gameObject()->SetActive(true);
}

void SettingsButton::HomeClicked() {
    PlayButtonSound();
    if (!dialogs) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": HomeClicked without dialogs"));
        return;
    }
    dialogs->ShowMainMenuDialog();
}

void SettingsButton::RestartClicked() {
    PlayButtonSound();
    if (!dialogs) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": RestartClicked without dialogs"));
        return;
    }
    dialogs->ShowRestartDialog();
}

void SettingsButton::CamerClicked() {
    PlayButtonSound();
    if (!screenShot) {
        // Hiding the button here would leave nothing to bring it back.
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": CamerClicked without screenShot"));
        return;
    }
    // The way back is set up first: once hidden, the button depends on the cross click to be shown
    // again.
    engine::Ref<SettingsButton> self = this;
    screenShot->OnCrossClicked.AddListener([self] {
        if (self) self->ActiveSettingsButton();
    });
    gameObject()->SetActive(false);
    screenShot->ScreenshotButtonClicked();
}

void SettingsButton::RateClicked() {
    PlayButtonSound();
    if (!dialogs) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": RateClicked without dialogs"));
        return;
    }
    dialogs->RateClicked();
}

// No ParentalGate::Before here, unlike LanguageClicked: links meet the gate through the hook that
// ParentalGate::Install sets on Application.
void SettingsButton::FBLikeClicked() {
    PlayButtonSound();
    engine::Application::OpenURL(engine::Config::Get("socialPage"));
}

// The stored flag is 0 for playing and 1 for muted; another value counts as muted and goes to 0.
// The flag changes even when no music object was found.
void SettingsButton::MusicClicked() {
    PlayButtonSound();
    const int muted = StoredKeys::mfx.Read() == 0 ? 1 : 0;
    StoredKeys::mfx.Write(muted);
    if (music) music->sprite = muted != 0 ? musicOffSprite : musicOnSprite;
    if (!gameMusic) return;
    if (muted != 0) {
        gameMusic->Stop();
    } else {
        gameMusic->Play();
    }
}

void SettingsButton::SoundClicked() {
    const int muted = StoredKeys::sfx.Read() == 0 ? 1 : 0;
    StoredKeys::sfx.Write(muted);
    if (sound) sound->sprite = muted != 0 ? soundOffSprite : soundOnSprite;
    // After the toggle: heard only when sound has just been turned on.
    PlayButtonSound();
}

void SettingsButton::LanguageClicked() {
    PlayButtonSound();
    if (!languagePanel) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(), "\": LanguageClicked without languagePanel"));
        return;
    }
    // The answer may come much later than the tap, so the panel is held by a Ref and checked
    // again.
    engine::Ref<LanguagePanel> panel = languagePanel;
    ParentalGate::Before("choosing the language", [panel] {
        if (panel) panel->Show();
    });
}

void SettingsButton::ShowNextButton(const std::string& scene, bool doAnimate) {
    ShowNextButton(scene, doAnimate, false);
}

// The scene name is stored before the button is checked. Without doAnimate the button just
// appears: no particles, applause or voice-over, even if playVoiceOver is true.
void SettingsButton::ShowNextButton(const std::string& scene, bool doAnimate, bool playVoiceOver) {
    if (AdsFacade* ads = AdsFacade::Find()) ads->HideBanner();
    nextScene = scene;
    if (!nextButton) {
        Log::Error(
            Str("SettingsButton on \"", gameObject()->Path(), "\": ShowNextButton without nextButton"));
        return;
    }
    nextButton->SetActive(true);
    if (!doAnimate) return;
    PopNextButton();
    if (playVoiceOver && sfx) sfx->PlayVoiceOver();
}

// Expects nextButton to be set, which ShowNextButton checks first. The bool argument picks the Sfx
// overload that gives the applause its own source, played once.
void SettingsButton::PopNextButton() {
    if (auto* pop = nextButton->GetComponent<TweenTransforms>()) pop->Begin();
    if (successParticles) successParticles->Play();
    if (sfx) sfx->PlaySoundEffect(applaudeSound, false);
}

void SettingsButton::HideNextButton() {
    if (nextButton) nextButton->SetActive(false);
}

void SettingsButton::ShowBackButton(const std::string& scene) {
    prevScene = scene;
    if (backButton) backButton->SetActive(true);
}

void SettingsButton::HideBackButton() {
    if (backButton) backButton->SetActive(false);
}

void SettingsButton::NextClicked() {
    if (successParticles) successParticles->gameObject()->SetActive(false);
    PlayButtonSound();
    if (blackBg) {
        // A click inside the opening fade still gets a fully black cover.
        engine::Tween::Cancel(blackBg.get());
        // The cancel has to come before this: a running fade would lower the alpha again and
        // switch the cover off at its end.
        if (auto* image = blackBg->GetComponent<engine::Image>()) image->color = kOpaque;
        blackBg->SetActive(true);
    }
    // Listeners run before nextScene is read, so one that calls ShowNextButton can still change
    // where the click leads.
    additionalEventOnNextClick.Invoke();
    Constants::nextScene = nextScene;
    engine::SceneManager::LoadScene(SceneNames::kLoading);
}

// The back event fires before the name is checked, so its listeners run even when there is no
// scene to go back to.
void SettingsButton::BackClicked() {
    PlayButtonSound();
    additionalEventOnBackClick.Invoke();
    if (prevScene.empty()) {
        Log::Error(Str("SettingsButton on \"", gameObject()->Path(),
                       "\": BackClicked before ShowBackButton named a scene to go back to"));
        return;
    }
    engine::SceneManager::LoadScene(prevScene);
}

}  // namespace game
