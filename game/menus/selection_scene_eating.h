#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Help;
class Sfx;

// A finished dish standing on the table. It stays inert until the feast; then a tap sips the
// tea, spoons off some soup or leaves a bite mark where the finger touched.
class SelectionSceneEating : public engine::Script {
    ENGINE_COMPONENT(SelectionSceneEating)

public:
    static constexpr float kSipDrop = 52.5f;
    static constexpr float kSpoonDrop = 50;
    static constexpr float kEatTime = 0.9f;
    // Four sips from a full cup at 0 reach it; the tea is gone below it.
    static constexpr float kTeaEmptyLevel = -210;
    // The soup stops only when it lands here exactly.
    static constexpr float kSoupEmptyLevel = -170;

    engine::Ref<engine::GameObject> teaInCup;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::Transform> plate;
    engine::Template bitePrefab;
    engine::Ref<engine::GameObject> soup;
    engine::AudioClip biteSound;
    engine::AudioClip slurpSound;
    engine::Ref<Help> help;
    // Both handed over by the table when it places the dish.
    engine::Ref<Sfx> sfx;
    engine::Ref<engine::GameObject> eatNow;

    void DrinkTea();
    void EatSoup();
    void Bite();
    void StopDrinking();

    bool slurping() const { return isSlurping; }

private:
    // Lowers a surface by `drop` and keeps the next sip or spoonful out until it lands.
    void Slurp(engine::GameObject* surface, float drop);
    void Play(const engine::AudioClip& clip, const char* what);

    bool isSlurping = false;
};

}  // namespace game
