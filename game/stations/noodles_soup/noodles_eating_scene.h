#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/eating_station.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// The eating station of both noodle dishes, told apart by the stored "Noodles". The noodles
// dish shows a copy of the noodles kept from the frying, toppings and all, and on leaving hands
// the kept ones to the finished dishes; the soup noodles show the bowl their scene holds.
class NoodlesEatingScene : public EatingStation {
    ENGINE_COMPONENT(NoodlesEatingScene)

public:
    static constexpr const char* kFinalNoodles = "Final Noodles";
    static constexpr engine::Vec3 kOnPlate{-6, 16, 0};

    // Declared with the other eating scenes' names; nothing reads it.
    engine::Ref<engine::GameObject> finalNoodles;

    NoodlesEatingScene();

    void Start() override;
    void OnNextClick() override;

    engine::GameObject* kept() const { return noodles.get(); }
    engine::GameObject* onPlate() const { return copy.get(); }

private:
    void SetupNoodles();

    engine::Ref<engine::GameObject> noodles;
    engine::Ref<engine::GameObject> copy;
};

}  // namespace game
