// The cost of the engine's frame itself: lifecycle walk and timers, nothing drawn.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

class Spinner : public engine::Script {
    ENGINE_COMPONENT(Spinner)

public:
    float angle = 0;
    int beats = 0;
    void Update() override { angle += 1; }
    void Beat() { ++beats; }
};

void Spinner::Describe(engine::TypeInfo<Spinner>& t) {
    t.Base<engine::Script>();
    t.Method("Beat", &Spinner::Beat);
}
ENGINE_REGISTER(Spinner)

// A scene of `range(0)` objects, a quarter of them with a repeating call.
void BM_Frame(benchmark::State& state) {
    engine::World::Reset();
    auto* root = engine::GameObject::Create("Root");
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = engine::GameObject::Create("Item", root->transform());
        auto* s = go->AddComponent<Spinner>();
        if (i % 4 == 0) s->InvokeRepeating("Beat", 0.1f, 0.1f);
    }
    for (auto _ : state) engine::World::Step(1.0 / 60.0);
    engine::World::Reset();
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
