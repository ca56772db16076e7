#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tween_test {

// A fresh world per test, stepped at the headless rate.
class TweenWorld : public testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    static constexpr double kStep = 1.0 / 60;
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Step(kStep);
    }
    // Steps until the scaled clock has reached `t` seconds.
    static void RunTo(double t) {
        while (engine::Time::timeExact() < t - 1e-9) engine::World::Step(kStep);
    }
    static engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
};

}  // namespace tween_test
