#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/seasoning_station.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The first station of dumplings and spring rolls alike: garlic, cabbage and onion from the
// shelf into the bowl, then salt, pepper and soya sauce from the spice shelf, then the spoon
// goes to the stirring, which chooses the next station by the dish.
class DumplingIngredientsScene : public SeasoningStation {
    ENGINE_COMPONENT(DumplingIngredientsScene)

public:
    static constexpr int kVegetables = 3;
    static constexpr float kIdleStagger = 0.3f;
    static constexpr engine::Vec3 kHintFromOffset{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.5f, 0, 0};

    engine::Ref<engine::Transform> bowl;
    engine::Ref<engine::GameObject> garlic;
    engine::Ref<engine::GameObject> cabbage;
    engine::Ref<engine::GameObject> onion;
    // Its first three children are the vegetables "Garlic", "Cabbage" and "Onion".
    engine::Ref<engine::GameObject> shelfIngredients;
    engine::AudioClip garlicSound;
    engine::AudioClip cabbageSound;
    engine::AudioClip onionSound;

    DumplingIngredientsScene();

    void Start() override;

protected:
    engine::Transform* SeasoningTarget() const override { return bowl.get(); }
    void OwnTriggerEnter(engine::GameObject* interactWith) override;

private:
    void PutVegetable(const engine::AudioClip& sound, engine::GameObject* inBowl);
    void VegeAdded();

};

}  // namespace game
