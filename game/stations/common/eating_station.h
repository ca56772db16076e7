#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// An eating station: the dish is marked finished as the scene starts, the hand blinks at the
// food, and every tap on it leaves a bite mark under the finger with a bite sound. The
// defaults are the noodles, spring rolls and plate eating scenes'; the dumplings eating scene
// changes them in its constructor.
class EatingStation : public StationScene {
    ENGINE_COMPONENT(EatingStation)

public:
    static constexpr float kParticlesDelay = 0.6f;
    static constexpr engine::Vec3 kHandOffset{-0.4f, -0.35f, 0};

    // No look-up; looked up but left alone; an interstitial at once when one is loaded.
    enum class Ads { None, Stored, Interstitial };

    struct EatingValues {
        bool* doneFlag = nullptr;     // a flag of Constants; see DoneFlag for one that depends
        bool noodlesByStore = false;  // soup noodles when the stored "Noodles" is "Soup", else noodles
        Ads ads = Ads::Interstitial;
        bool blinkAtStart = true;   // else the station gives its own first hint
        bool nextAtStart = true;    // else every bite shows it
        bool biteStopsHint = true;
    };

    // The eating scenes, each with its row of values.
    enum class Eater { DumplingEating, NoodlesEating, SpringRollsEating, PlateEating };
    static EatingValues ValuesOf(Eater eater);

    // Set in the scene; `plate` and `bitePrefab` are required.
    engine::Ref<engine::Transform> plate;
    engine::Ref<engine::GameObject> eatNow;
    engine::Template bitePrefab;
    engine::AudioClip biteSound;
    engine::Ref<engine::GameObject> particles;
    engine::Ref<engine::GameObject> finalParticles;

    void Start() override;
    // A tap on the food.
    void Bite();
    void ShowParticles();

protected:
    EatingStation();

    // The dish this scene finishes; the value's flag unless the dish depends on more.
    virtual bool* DoneFlag();

    EatingValues eatingValues;
};

}  // namespace game
