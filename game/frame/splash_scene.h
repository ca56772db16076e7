#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace game {

class Sfx;

// The first scene: the logo drops in to three bounces, blinks three times and hands over
// to the main menu at 3.85 s, whatever its animations do.
class SplashScene : public engine::Script {
    ENGINE_COMPONENT(SplashScene)

public:
    engine::Ref<engine::Animation> logo;
    engine::Ref<engine::Animation> logoShadow;
    engine::Ref<engine::GameObject> eyes;  // the closed-eyes overlay, shown during a blink
    engine::AudioClip bounceSound;
    engine::AudioClip blinkSound;

    void Awake() override;
    void Start() override;

    void ReplaceScene();
    // Leaves the logo in the pose it reached.
    void StopAnimation();

private:
    engine::Routine BounceSounds();
    engine::Routine Blink(float delay);
    void Play(const engine::AudioClip& clip);

    engine::Ref<Sfx> sfx;
    int blinkCount = 0;
};

}  // namespace game
