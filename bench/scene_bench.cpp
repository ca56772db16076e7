// The game's own scenes through the play driver, as the window runs them: one frame of each
// scene of the build list (simulated, then drawn), the first frame after a load, a shot and a
// whole play; what a long game holds after many loads. New scenes of the build list join by
// themselves. Pictures are rasterised anew, never taken from the disk cache, except where a
// bench says so.
//
//   build/release/bench/platterly_bench --benchmark_filter=Scene
//   build/release/bench/platterly_bench --benchmark_filter='Loads/Fries'
//   PLATTERLY_BENCH_SIZE=2340x1080 build/release/bench/platterly_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/drive/driver.h"
#include "engine/drive/play_script.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/scene_names.h"
#include "game/frame/stored_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A fresh folder of its own, removed with the object.
struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "platterly-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The screen the benches draw on: 1280 x 720 unless PLATTERLY_BENCH_SIZE says WxH.
void BenchSize(int& w, int& h) {
    w = 1280, h = 720;
    if (const char* size = std::getenv("PLATTERLY_BENCH_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
}

// The headless game on its first start: no stored settings (so the main menu shows its
// privacy notice), a fixed seed, nothing done yet.
struct Game {
    Game() {
        engine::DriveOptions options;
        options.assetsDir = PLATTERLY_ASSETS_DIR;
        options.prefsDir = prefs.path.string();
        options.shotsDir = shots.path.string();
        options.freshPrefs = true;
        BenchSize(options.width, options.height);
        game::Constants::Reset();
        driver = std::make_unique<engine::Driver>(options);
    }
    ~Game() {
        engine::Renderer::SetDrawEveryFrame(false);
        driver.reset();
    }
    bool Load(const std::string& scene, benchmark::State& state) {
        std::string why;
        if (driver->LoadScene(scene, why)) return true;
        state.SkipWithError(why.c_str());
        return false;
    }
    bool Still(const std::string& scene, benchmark::State& state) {
        if (engine::SceneManager::activeSceneName() == scene) return true;
        state.SkipWithError(("left for " + engine::SceneManager::activeSceneName()).c_str());
        return false;
    }

    TempDir prefs, shots;
    std::unique_ptr<engine::Driver> driver;
};

// What a scene is benched in: the main menu on a first start, with its privacy notice, and
// once accepted; the table also with every dish done, its feast.
struct Variant {
    std::string label;
    std::function<void()> setUp;
};

std::vector<Variant> VariantsOf(const std::string& scene) {
    std::vector<Variant> out{{scene, [] {}}};
    if (scene == game::SceneNames::kMainMenu) {
        out[0].label += " (privacy notice)";
        out.push_back({scene, [] { game::StoredKeys::ppAccepted.Write(1); }});
    }
    if (scene == game::SceneNames::kSelection)
        out.push_back({scene + " (feast)", [] {
                           using game::Constants;
                           Constants::teaDone = Constants::noodlesDone = Constants::soupDone =
                               Constants::dumplingsDone = Constants::springRollsDone =
                                   Constants::soupNoodlesDone = Constants::riceDone =
                                       Constants::orangeChickenDone = true;
                       }});
    return out;
}

// Half a second in, once what pops in has popped; then one frame per iteration, simulated
// and drawn as the window draws it, after the frame before (only what changed is drawn
// again; a size on the move draws from a picture already made). The draw alone is the
// draw_ms counter; whole_ms is the same frame drawn whole, as after a load.
constexpr double kSettle = 0.5;
constexpr int kFrames = 60;  // a second: the splash and the loading scene are still up

void SceneFrame(benchmark::State& state, const std::string& scene, const Variant& variant) {
    Game g;
    variant.setUp();
    if (!g.Load(scene, state)) return;
    engine::Renderer::SetDrawEveryFrame(true);
    g.driver->Advance(kSettle);
    double draw = 0, whole = 0;
    for (auto _ : state) {
        const double before = engine::Renderer::drawSeconds();
        g.driver->StepFrame();
        draw += engine::Renderer::drawSeconds() - before;
        state.PauseTiming();
        engine::Renderer::Invalidate();
        const double again = engine::Renderer::drawSeconds();
        engine::Renderer::DrawFrame();
        whole += engine::Renderer::drawSeconds() - again;
        state.ResumeTiming();
    }
    if (!g.Still(scene, state)) return;
    state.counters["draw_ms"] = benchmark::Counter(draw * 1000, benchmark::Counter::kAvgIterations);
    state.counters["whole_ms"] = benchmark::Counter(whole * 1000, benchmark::Counter::kAvgIterations);
}

// The way the game reaches a scene: the splash leads to the main menu, the loading scene to
// the rest. Every frame on the way is drawn, as the window draws it.
bool ReachAsTheGameDoes(Game& g, const std::string& scene, benchmark::State& state) {
    namespace SceneNames = game::SceneNames;
    std::string why;
    if (scene == SceneNames::kMainMenu) {
        if (!g.driver->Start(why)) {
            state.SkipWithError(why.c_str());
            return false;
        }
    } else {
        game::Constants::nextScene = scene;
        if (!g.Load(SceneNames::kLoading, state)) return false;
    }
    engine::Renderer::SetDrawEveryFrame(true);
    const bool there = g.driver->AdvanceUntil(
        [&] { return engine::SceneManager::activeSceneName() == scene; }, 6);
    if (!there) state.SkipWithError(("never reached " + scene).c_str());
    return there;
}

// The first frame of a scene, simulated and drawn: `cold` loads it at once into a world
// that has drawn nothing yet; otherwise it comes the way the game comes to it.
void FirstFrame(benchmark::State& state, const std::string& scene, const Variant& variant, bool cold) {
    for (auto _ : state) {
        state.PauseTiming();
        Game g;
        variant.setUp();
        const bool ready = cold ? g.Load(scene, state) : ReachAsTheGameDoes(g, scene, state);
        engine::Renderer::SetDrawEveryFrame(true);
        state.ResumeTiming();
        if (!ready) break;
        g.driver->StepFrame();
        state.PauseTiming();
        g.driver.reset();
        state.ResumeTiming();
    }
}

// A shot of the table's first visit: the frame simulated, drawn, read back and written.
void Shot(benchmark::State& state) {
    Game g;
    if (!g.Load(game::SceneNames::kSelection, state)) return;
    g.driver->Advance(1);
    std::string why;
    for (auto _ : state) {
        g.driver->StepFrame();
        if (!g.driver->Shot("bench.png", why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["bytes"] = double(std::filesystem::file_size(g.shots.path / "bench.png"));
}

// A whole play from the splash, with its shots; `ratio` is simulated seconds per wall second.
// With `kept`, the pictures come from a disk cache of the bench's own, filled by a run before
// the timed ones, as on every start of the game but the first; without, each run rasterises.
void Play(benchmark::State& state, const std::string& file, bool kept) {
    engine::PlayScript script;
    std::string why;
    if (!script.Load(file, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    TempDir cache;
    auto run = [&](double& simulated, double& wall) {
        Game g;
        std::ostringstream out;
        const auto t0 = Clock::now();
        const int code = script.Run(*g.driver, out);
        wall += Seconds(t0);
        simulated += g.driver->now();
        if (code != 0) state.SkipWithError(("the play failed: " + out.str()).c_str());
        return code == 0;
    };
    double simulated = 0, wall = 0;
    if (kept) {
        engine::RasterDiskCache::SetFolder(cache.path.string());
        double ignored = 0;
        if (!run(ignored, ignored)) return;
    }
    for (auto _ : state)
        if (!run(simulated, wall)) break;
    engine::RasterDiskCache::SetFolder("");
    state.counters["ratio"] = wall > 0 ? simulated / wall : 0;
}

// Resident memory now, in kilobytes; 0 where the system does not tell.
double ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

// The scenes loaded in turn, 10,000 loads, each stayed in long enough for its opening sounds
// and tweens to begin: resident memory after 1,000 loads and after all of them. What a long
// game keeps must not grow with the loads (grown_kb); the totals also carry what the benches
// before it in the same process left.
void Loads(benchmark::State& state, const std::vector<std::string>& scenes) {
    constexpr size_t kEarly = 1000, kLoads = 10000;
    constexpr double kStay = 0.3;
    for (auto _ : state) {
        Game g;
        game::StoredKeys::ppAccepted.Write(1);  // the privacy notice would hold the clock
        double early = 0;
        for (size_t n = 1; n <= kLoads; ++n) {
            if (!g.Load(scenes[(n - 1) % scenes.size()], state)) return;
            g.driver->Advance(kStay);
            if (n == kEarly) early = ResidentKb();
        }
        const double late = ResidentKb();
        state.counters["rss_1000_mb"] = early / 1024;
        state.counters["rss_10000_mb"] = late / 1024;
        state.counters["grown_kb"] = late - early;
    }
}

void RegisterSceneBenches() {
    engine::SceneManager::Configure(PLATTERLY_ASSETS_DIR);
    const std::vector<std::string> scenes = engine::SceneManager::buildList();
    for (const std::string& scene : scenes)
        for (const Variant& v : VariantsOf(scene))
            benchmark::RegisterBenchmark(("Scene/" + v.label).c_str(), SceneFrame, scene, v)
                ->Iterations(kFrames)
                ->Unit(benchmark::kMillisecond);
    for (const std::string& scene : scenes)
        for (const Variant& v : VariantsOf(scene)) {
            benchmark::RegisterBenchmark(("FirstFrameCold/" + v.label).c_str(), FirstFrame, scene, v, true)
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
            // The splash comes first, and the loading scene from anywhere: only a cold start.
            if (scene == game::SceneNames::kSplash || scene == game::SceneNames::kLoading) continue;
            benchmark::RegisterBenchmark(("FirstFrame/" + v.label).c_str(), FirstFrame, scene, v, false)
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    // One scene again and again: the fryer's stove is heard coming on in its first frame.
    benchmark::RegisterBenchmark((std::string("Loads/") + game::SceneNames::kFriesFrying).c_str(), Loads,
                                 std::vector<std::string>{game::SceneNames::kFriesFrying})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Loads/build list in turn", Loads, scenes)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Shot", Shot)->Iterations(20)->Unit(benchmark::kMillisecond);
    const std::string tea = std::string(PLATTERLY_PLAYS_DIR) + "/tea.play";
    benchmark::RegisterBenchmark("Play/tea", Play, tea, true)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Play/tea (rasterising)", Play, tea, false)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    // The benches measure rasterising, so nothing comes from the disk unless one asks.
    engine::RasterDiskCache::SetFolder("");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterSceneBenches();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
