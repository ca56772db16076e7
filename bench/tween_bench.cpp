// The tween facility's share of a frame: advancing many tweens, and making and cancelling many.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace {

constexpr int kTweens = 10000;

std::vector<engine::GameObject*> Objects(int n) {
    auto* root = engine::GameObject::Create("Root");
    std::vector<engine::GameObject*> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(engine::GameObject::Create("Piece", root->transform()));
    return out;
}

// One frame's advance of 10,000 running tweens, a mix of kinds and eases that never end.
void BM_TweenUpdate(benchmark::State& state) {
    engine::World::Reset();
    auto objects = Objects(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject* go = objects[i];
        engine::TweenHandle h = i % 3 == 0   ? engine::Tween::MoveLocalX(go, 100, 1)
                                : i % 3 == 1 ? engine::Tween::Scale(go, {2, 2, 2}, 0.75f)
                                             : engine::Tween::RotateZ(go, 90, 0.5f);
        h.SetEase(static_cast<engine::Ease>(i % 31))
            .SetLoops(engine::kLoopForever, engine::LoopType::PingPong);
    }
    for (auto _ : state) {
        engine::Time::Advance(1.0 / 60.0);
        engine::Tween::Update();
    }
    state.counters["tweens"] = static_cast<double>(engine::Tween::Count());
    engine::World::Reset();
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// 10,000 tweens made and cancelled by id within one frame, then the frame's advance that clears them.
void BM_TweenCreateCancelById(benchmark::State& state) {
    engine::World::Reset();
    auto objects = Objects(kTweens);
    std::vector<long> ids(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            ids[i] = engine::Tween::MoveLocalX(objects[i], 10, 1).SetEase(engine::Ease::OutBack).id();
        for (long id : ids) engine::Tween::Cancel(id);
        engine::Time::Advance(1.0 / 60.0);
        engine::Tween::Update();
    }
    engine::World::Reset();
}
BENCHMARK(BM_TweenCreateCancelById)->Unit(benchmark::kMicrosecond);

// The same, cancelled by object the way a pick-up does.
void BM_TweenCreateCancelByObject(benchmark::State& state) {
    engine::World::Reset();
    auto objects = Objects(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) engine::Tween::MoveLocalX(objects[i], 10, 1);
        for (engine::GameObject* go : objects) engine::Tween::Cancel(go);
        engine::Time::Advance(1.0 / 60.0);
        engine::Tween::Update();
    }
    engine::World::Reset();
}
BENCHMARK(BM_TweenCreateCancelByObject)->Unit(benchmark::kMicrosecond);

}  // namespace
