// A busy screen's frame (update and software render at 1280 x 720) and a big scene file's load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Times two workloads headlessly: a crowded UI frame, stepped and then drawn, and the load of a
// generated scene file. Both benchmarks start from Boot, which empties the world and fixes the
// screen size, and both reset the world at the end, because the library may call a benchmark
// function several times while it settles on an iteration count. The sprite paths here are shared:
// the frame benchmark sets them on images directly, the load benchmark writes them into its JSON.
const char* const kSprites[] = {"sprites/food/tomato", "sprites/kitchen/bowl", "sprites/ui/icon_play",
                                "sprites/fx/sparkle", "sprites/ui/panel"};

engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 at,
                         engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::Transform* t = go->transform();
    t->MakeRect();
    t->SetAnchoredPosition(at);
    t->SetSizeDelta(size);
    return go;
}

// The renderer outlives a world reset, so it is initialised only when not ready yet. A failure
// throws, and nothing here catches it.
void Boot() {
    engine::World::Reset();
    engine::Screen::SetSize(1280, 720);
    engine::AssetPaths::SetRoot(PLATTERLY_ASSETS_DIR);
    std::string why;
    if (!engine::Renderer::ready() && !engine::Renderer::InitHeadless(why)) throw std::runtime_error(why);
}

// 300 sprites of five kinds at a few sizes, 20 texts and 2 particle systems.
void BM_BusyFrame(benchmark::State& state) {
    Boot();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Twenty columns 64 apart and fifteen rows 46 apart, with sizes from 60 to 150, so neighbours
    // overlap. For i = 37: column 17, row 1, position (480, -284), size 90, third sprite.
    for (int i = 0; i < 300; ++i) {
        const float size = 60.0f + float(i % 4) * 30;
        auto* go = Rect("Sprite", canvas->transform(), {float(i % 20) * 64 - 608, float(i / 20) * 46 - 330},
                        {size, size});
        go->AddComponent<engine::Image>()->sprite = engine::Sprite(kSprites[i % 5]);
    }
    for (int i = 0; i < 20; ++i) {
        auto* go = Rect("Label", canvas->transform(), {float(i % 4) * 300 - 450, float(i / 4) * 120 - 240},
                        {280, 60});
        auto* text = go->AddComponent<engine::Text>();
        text->text = "Yummy soup " + std::to_string(i);
        text->fontSize = 36;
    }
    for (int i = 0; i < 2; ++i) {
        auto* go = Rect("Sparkles", canvas->transform(), {float(i) * 400 - 200, 0}, {10, 10});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->sprite = engine::Sprite("sprites/fx/sparkle");
        ps->rateOverTime = 40;
        ps->looping = true;
        ps->Play();
    }
    // Thirty steps make half a second of game time, kept outside the timed loop.
    for (int i = 0; i < 30; ++i) engine::World::Step(1.0 / 60.0);  // warm the sprite and text caches
    for (auto _ : state) {
        engine::World::Step(1.0 / 60.0);
        engine::Renderer::DrawFrame();
    }
    engine::World::Reset();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// A scene file of 500 objects, each a rect with an image, every tenth a button bound to a method.
void BM_LoadScene500(benchmark::State& state) {
    Boot();
    const auto dir = std::filesystem::temp_directory_path() / "platterly_bench_scenes";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "Bench Load.json");
        out << "{ \"objects\": [ { \"name\": \"Canvas\", \"components\": [ { \"type\": \"Canvas\" } ], "
               "\"children\": [\n";
        // 499 pieces plus the canvas make the 500 objects.
        for (int i = 0; i < 499; ++i) {
            out << (i ? ",\n" : "") << "{ \"name\": \"Piece " << i
                << "\", \"rect\": { \"anchoredPosition\": [" << i % 40 << ", " << i / 40
                << "], \"sizeDelta\": [50, 50] }, \"components\": [ { \"type\": \"Image\", \"sprite\": \""
                << kSprites[i % 5] << "\", \"color\": \"#FFF4DC\" }";
            // Pieces 0, 10, ... 490 get a button, 50 in all; the components array stays open until
            // after this.
            if (i % 10 == 0)
                out << ", { \"type\": \"Button\", \"onClick\": [ { \"target\": \"@Canvas\", \"method\": "
                       "\"Relayout\" } ] }";
            out << " ] }";
        }
        out << "\n] } ] }\n";
    }
    // The temporary folder is passed as an additional scene directory, and the file's stem is the
    // name loaded below.
    engine::SceneManager::Configure(PLATTERLY_ASSETS_DIR, {dir.string()});
    for (auto _ : state) {
        if (!engine::SceneManager::LoadSceneNow("Bench Load"))
            state.SkipWithError("the bench scene did not load");
    }
    engine::World::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

}  // namespace
