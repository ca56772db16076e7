#include "game/frame/splash_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/fx/animation.h"
#include "engine/platform/application.h"
#include "engine/reflect/type_info.h"
#include "engine/render/sprite_warmer.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"

namespace game {

namespace {
constexpr float kStopAnimationAt = 3.09f;
constexpr float kFirstBlinkAt = 3.1f;
constexpr float kBlinkShown = 0.1f;
constexpr float kBetweenBlinks = 0.15f;
constexpr int kBlinks = 3;
}  // namespace

void SplashScene::Describe(engine::TypeInfo<SplashScene>& t) {
    t.Base<engine::Script>();
    t.Field("logo", &SplashScene::logo);
    t.Field("logoShadow", &SplashScene::logoShadow);
    t.Field("eyes", &SplashScene::eyes);
    t.Field("bounceSound", &SplashScene::bounceSound);
    t.Field("blinkSound", &SplashScene::blinkSound);
    t.Method("ReplaceScene", &SplashScene::ReplaceScene);
    t.Method("StopAnimation", &SplashScene::StopAnimation);
}
ENGINE_REGISTER(SplashScene)

void SplashScene::Awake() {
    // Set once here for the whole game: the splash is always the first scene.
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetMultiTouchEnabled(false);
}

void SplashScene::Start() {
    engine::GameObject* go = engine::GameObject::Find("Sfx");
    sfx = go ? go->GetComponent<Sfx>() : nullptr;
    if (!sfx)
        engine::Log::Error(
            "SplashScene: no object \"Sfx\" with an Sfx in the scene; the splash stays silent");
    StoredKeys::isFromGamePlay.Write(0);
    Invoke("StopAnimation", kStopAnimationAt);
    StartCoroutine(BounceSounds());
    StartCoroutine(Blink(kFirstBlinkAt));
    // The main menu's pictures are made while the logo bounces.
    engine::SpriteWarmer::WarmScene(SceneNames::kMainMenu);
}

// Timed to the three landings of the logo's drop: 0.14, 1.07 and 2.13 s.
engine::Routine SplashScene::BounceSounds() {
    co_await engine::Wait(0.14f);
    Play(bounceSound);
    co_await engine::Wait(0.93f);
    Play(bounceSound);
    co_await engine::Wait(1.06f);
    Play(bounceSound);
}

engine::Routine SplashScene::Blink(float delay) {
    for (;;) {
        co_await engine::Wait(delay);
        if (eyes) eyes->SetActive(true);
        Play(blinkSound);
        co_await engine::Wait(kBlinkShown);
        if (eyes) eyes->SetActive(false);
        if (++blinkCount >= kBlinks) break;
        delay = kBetweenBlinks;
    }
    Invoke("ReplaceScene", kBetweenBlinks);
}

void SplashScene::Play(const engine::AudioClip& clip) {
    if (sfx) sfx->PlaySoundEffect(clip);
}

void SplashScene::StopAnimation() {
    if (logo) logo->SetEnabled(false);
    if (logoShadow) logoShadow->SetEnabled(false);
}

void SplashScene::ReplaceScene() {
    // A main menu that cannot load has the table stand in for it (game.cpp), so the child is
    // never kept on the logo.
    engine::SceneManager::LoadScene(SceneNames::kMainMenu);
}

}  // namespace game
