#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/eating_station.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// The last dumpling station: each of the three dumplings is dipped in the soya sauce once and
// lies sauced on the plate; then the eat-now prompt shows and every tap takes a bite.
class DumplingEatingScene : public EatingStation {
    ENGINE_COMPONENT(DumplingEatingScene)

public:
    static constexpr int kDumplings = 3;
    static constexpr engine::Vec3 kHintFromOffset{-0.5f, -0.5f, 0};
    static constexpr engine::Vec3 kHintToOffset{-0.5f, -0.5f, 0};

    engine::Ref<engine::Transform> dumplings;  // the undipped ones, each an Item
    engine::Sprite dumplingWithSauceImg;
    engine::Ref<engine::Transform> soyaSauce;  // the dish, named "Soya Sauce"
    engine::Ref<engine::GameObject> biteButton;
    engine::AudioClip dipSound;

    DumplingEatingScene();

    void Start() override;
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;
    void ItemReleased(Item* item) override;

    int dipped() const { return dumplingCount; }

private:
    void ApplySauce();
    void EatDumpling();
    void HintToTheSauce();

    bool isHolding = false;
    int dumplingCount = 0;
    bool didApplySauce = false;
};

}  // namespace game
