#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Item;

// The chicken stations at the pan: the stove on, bottles poured into the pan one at a time,
// then the chicken in, frying golden under a wiggle while the bar runs, with a spatula that
// comes in to play with. The stove stays on and the frying goes on once the next button shows.
// A station gives its pours, its values and what happens between them.
class PanFryingStation : public StationScene {
    ENGINE_COMPONENT(PanFryingStation)

public:
    static constexpr engine::Vec3 kChickenHintFrom{-0.6f, -0.5f, 0};
    static constexpr engine::Vec3 kPanHintTo{-1.0f, -0.25f, 0};
    static constexpr engine::Vec3 kSpatulaHintFrom{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kSpatulaHintTo{-0.5f, 0, 0};

    struct FryingValues {
        float fryTime = 15, doneDelay = 15.5f;
        float fillerStart = -411, fillerEnd = 0, fillerItemEnd = 206;
        float spatulaSoundDelay = 0.7f, spatulaTime = 0.75f, spatulaHintDelay = 1.5f;
        bool smokeOn = true;  // false: the smoke puffs by itself
    };

    engine::Ref<engine::GameObject> pan;
    engine::Ref<engine::GameObject> chickenInPan;  // pieces: picture (Wiggle) > browned overlay
    engine::Ref<Item> spatula;
    engine::AudioClip itemInSound;
    engine::AudioClip itemOutSound;
    engine::AudioClip chickenSound;
    engine::AudioClip oilSound;

    void ItemReleased(Item* item) override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    virtual void DoneFrying();

    bool frying() const { return fryingStarted; }

protected:
    PanFryingStation();

    template <typename T>
    static void RequirePan(engine::TypeInfo<T>& t) {
        for (const char* f : {"pan", "chickenInPan", "spatula", "powerButton", "onButton", "progressBar",
                              "progressBarFiller", "progressBarFillerItem", "smoke", "blocker", "nextSceneName"})
            t.Require(f);
    }

    // The held item entered the pan; a second message is ignored until the pour it started
    // ends or the item is let go.
    virtual void AddToPan(Item* held) = 0;
    // Tips `bottle` into the pan with the station's pour values and `tilt`.
    void Pour(Item* bottle, const PourParts& parts, float tilt, std::function<void()> poured);
    // Hint from `from` to the pan after `delay`.
    void HintToPan(engine::Transform* from, engine::Vec3 fromOffset, engine::Vec3 toOffset, float delay);
    // The plate of chicken emptied into the pan: the spatula comes in and the frying starts.
    void ChickenIntoPan(Item* plate);
    virtual void StartFrying();

    OilPourValues pourValues;
    FryingValues fryingValues;

private:
    void ShowSpatula();
    bool fryingStarted = false;
};

}  // namespace game
