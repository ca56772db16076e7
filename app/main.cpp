// The game: in a window, or headless running a play script.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include <chrono>
#include <random>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "engine/audio/audio.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/drive/driver.h"
#include "engine/drive/play_script.h"
#include "engine/platform/application.h"
#include "engine/platform/locale.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/mobile_ads.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/game_object.h"
#include "engine/platform/browser.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/stage.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: platterly [--size W H] [--fullscreen] [--scene NAME] [--seed N] [--prefs DIR] [--fresh-prefs]\n"
    "                 [--scenes DIR]... [--assets DIR] [--locale LOCALE]\n"
    "       platterly --headless --play FILE [--seed N] [--size W H] [--prefs DIR] [--fresh-prefs]\n"
    "                 [--shots DIR] [--scenes DIR]... [--assets DIR] [--locale LOCALE]\n"
    "--locale stands in for the system's locale (es, fr_CA, pt_BR.UTF-8...); headless the game\n"
    "otherwise takes English, in a window the system's own.\n";

#ifdef __GLIBC__
// A play is one short process that makes and drops pictures of megabytes scene after scene.
// They come from the heap, and what is freed stays there for the next rather than going back
// to the system to be handed over afresh. The heap grows once, by much, in huge pages: a
// fault then hands over 2 MB where it handed over 4 KB.
void TuneMemoryForAPlay() {
    constexpr size_t kHuge = size_t(2) << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 256 << 20);
    const auto from = reinterpret_cast<uintptr_t>(sbrk(0));
    void* volatile grow = malloc(1 << 20);
    free(grow);
    const auto to = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t start = (from + kHuge - 1) / kHuge * kHuge;
    if (to > start) madvise(reinterpret_cast<void*>(start), to - start, MADV_HUGEPAGE);
}
#endif

int Usage(const std::string& why) {
    std::cerr << "platterly: " << why << "\n" << kUsage;
    return 2;
}

// The largest side a screen is made with: past it a frame alone would take gigabytes.
constexpr long kMostPixels = 16384;

// A whole number from `least` to `most`; strtol's own overflow is caught too.
bool ReadInt(const char* text, long& out, long least, long most) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return errno == 0 && end && *end == '\0' && end != text && out >= least && out <= most;
}

// Opens the window, the sound and the first scene (or `scene`); false after saying why.
bool OpenGame(engine::Driver& driver, const engine::DriveOptions& options, bool fullscreen, const std::string& scene) {
    engine::Window::Options w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = fullscreen;
    std::string why;
    if (!engine::Window::Open(w, why)) {
        std::cerr << "platterly: cannot open the game window (" << why
                  << "); without a display run a play headless: platterly --headless --play FILE\n";
        return false;
    }
    engine::Audio::SetDevice(std::make_unique<engine::SdlAudioDevice>());
    engine::Application::SetDryRun(false);
    engine::MobileAds::UseConfig();
    if (!(scene.empty() ? driver.Start(why) : driver.LoadScene(scene, why))) {
        std::cerr << "platterly: " << why << "\n";
        engine::Window::Close();
        return false;
    }
    return true;
}

#ifdef __EMSCRIPTEN__

// The page's game: the browser calls a frame whenever it paints, so nothing here waits.
struct Page {
    std::unique_ptr<engine::Driver> driver;  // set once the game runs
    engine::FramePacer pacer;
    std::string announced;
};

// Lives as long as the page: the browser's loop outlasts main.
Page& ThePage() {
    static Page page;
    return page;
}

double PageSeconds() {
    return emscripten_get_now() / 1000.0;
}

void PageFrame() {
    Page* page = &ThePage();
    if (!engine::Window::PumpEvents() || engine::Application::quitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (engine::World::paused()) {
        page->pacer.Restart(PageSeconds());
        return;
    }
    engine::World::Step(page->pacer.Step(PageSeconds()));
    engine::Window::Present();
    const std::string& scene = engine::SceneManager::activeSceneName();
    if (scene != page->announced) {
        page->announced = scene;
        engine::Browser::AnnounceScene(scene);
    }
}

// The active object `name`, the screen box it shows in and the point a play's finger goes to
// (both from the bottom left); null when it is not on the screen.
engine::GameObject* Shown(const char* name, engine::Vec2& lo, engine::Vec2& hi, engine::Vec2& point) {
    engine::GameObject* go = engine::Driver::Find(name ? name : "");
    std::string why;
    if (!go || !go->activeInHierarchy() || !engine::Driver::ReachablePointOf(name, point.x, point.y, why)) return nullptr;
    lo = hi = point;
    engine::Vec2 shownLo, shownHi;
    if (engine::Stage::ScreenBounds(go, shownLo, shownHi)) lo = shownLo, hi = shownHi;
    return go;
}

}  // namespace

// For the page's tests (Module.platterlyFind): where the active object `name` shows, as
// "x y w h px py" in canvas pixels from the top left: its box, and the point a headless play
// touches it at; empty when it is not on the screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* platterly_find(const char* name) {
    static std::string answer;
    answer.clear();
    engine::Vec2 lo, hi, point;
    if (!Shown(name, lo, hi, point)) return "";
    const float height = float(engine::Screen::height());
    answer = engine::Str(lo.x, " ", height - hi.y, " ", hi.x - lo.x, " ", hi.y - lo.y, " ", point.x, " ",
                         height - point.y);
    return answer.c_str();
}

// For the page's tests (Module.platterlyTakes): 1 when a finger at the point a play touches
// `name` would reach it now: the topmost thing there is it or a part of it, its button (if it
// has one) takes taps, and the game is not held still.
extern "C" EMSCRIPTEN_KEEPALIVE int platterly_takes(const char* name) {
    engine::Vec2 lo, hi, point;
    engine::GameObject* go = Shown(name, lo, hi, point);
    if (!go || engine::World::paused()) return 0;
    if (auto* button = go->GetComponent<engine::Button>(); button && !button->IsInteractable()) return 0;
    for (engine::GameObject* top = engine::EventSystem::RaycastTop(point); top; top = top->Parent())
        if (top == go) return 1;
    return 0;
}

// For the page's tests (Module.platterlyCheck): one play condition asked of the running game.
// "1" when it holds, "0 " and what the game showed when not, "? " and the reason when the
// text is no condition.
extern "C" EMSCRIPTEN_KEEPALIVE const char* platterly_check(const char* condition) {
    static std::string answer;
    bool holds = false;
    std::string saw, why;
    engine::Driver* driver = ThePage().driver.get();
    if (!driver) {
        answer = "? the game has not started";
    } else if (!engine::PlayScript::Ask(*driver, condition ? condition : "", holds, saw, why)) {
        answer = "? " + why;
    } else {
        answer = holds ? "1" : "0 " + saw;
    }
    return answer.c_str();
}

namespace {

int RunPage(engine::DriveOptions options, bool seeded, const std::string& scene) {
    if (!seeded) options.seed = uint64_t(emscripten_get_now() * 1000) ^ std::random_device{}();
    auto driver = std::make_unique<engine::Driver>(options);
    if (!OpenGame(*driver, options, false, scene)) return 2;
    ThePage().driver = std::move(driver);
    emscripten_set_main_loop(PageFrame, 0, 1);
    return 0;
}

#else

// The game in a window: frames paced to the target frame rate, each stepping the game by
// the real time it took (capped), held still while the window is minimised or has lost focus.
int RunWindow(engine::DriveOptions options, bool seeded, bool fullscreen, const std::string& scene) {
    if (!seeded) options.seed = std::random_device{}();
    engine::Driver driver(options);
    if (!OpenGame(driver, options, fullscreen, scene)) return 2;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    engine::FramePacer pacer;
    auto next = Clock::now();
    while (engine::Window::PumpEvents() && !engine::Application::quitRequested()) {
        if (engine::World::paused()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            next = Clock::now();
            pacer.Restart(seconds());
            continue;
        }
        // The game's clock follows real time, so a slow frame does not slow the game.
        engine::World::Step(pacer.Step(seconds()));
        engine::Window::Present();
        const int fps = std::max(1, engine::Application::targetFrameRate());
        next += std::chrono::microseconds(1000000 / fps);
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > std::chrono::milliseconds(250)) {
            next = now;  // far behind (a stall): do not rush to catch up
        }
    }
    engine::Audio::SetDevice(nullptr);
    engine::Window::Close();
    return 0;
}

#endif

}  // namespace


int main(int argc, char** argv) {
    engine::DriveOptions options;
    bool localeGiven = false;
    bool headless = false, fullscreen = false, seeded = false;
    std::string play, scene;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0, m = 0;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--fresh-prefs") {
            options.freshPrefs = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--play" || arg == "--prefs" || arg == "--shots" || arg == "--scenes" ||
                   arg == "--assets" || arg == "--seed" || arg == "--scene" || arg == "--locale") {
            const char* v = value();
            if (!v) return Usage(arg + " needs a value");
            if (arg == "--play") play = v;
            if (arg == "--scene") scene = v;
            if (arg == "--prefs") options.prefsDir = v;
            if (arg == "--shots") options.shotsDir = v;
            if (arg == "--scenes") options.sceneDirs.push_back(v);
            if (arg == "--assets") options.assetsDir = v;
            if (arg == "--locale") {
                if (!engine::Locale::IsWellFormed(v))
                    return Usage(std::string("--locale needs a locale name such as es or pt_BR.UTF-8, got \"") + v +
                                 "\"");
                options.locale = v;
                localeGiven = true;
            }
            if (arg == "--seed") {
                if (!ReadInt(v, n, 0, LONG_MAX))
                    return Usage(std::string("--seed needs a whole number from 0 up, got ") + v);
                options.seed = static_cast<uint64_t>(n);
                seeded = true;
            }
        } else if (arg == "--size") {
            if (i + 2 >= argc)
                return Usage(
                    engine::Str("--size needs a width and a height from 1 to ", kMostPixels, " pixels"));
            if (!ReadInt(argv[i + 1], n, 1, kMostPixels) || !ReadInt(argv[i + 2], m, 1, kMostPixels))
                return Usage(engine::Str("--size needs a width and a height from 1 to ", kMostPixels,
                                         " pixels, got ", argv[i + 1], " ", argv[i + 2]));
            options.width = static_cast<int>(n);
            options.height = static_cast<int>(m);
            i += 2;
        } else {
            return Usage("unknown option " + arg);
        }
    }

    if (!headless) {
        if (!localeGiven) options.locale.clear();
#ifdef __EMSCRIPTEN__
        (void)fullscreen;  // the page fills the screen itself
        return RunPage(options, seeded, scene);
#else
        return RunWindow(options, seeded, fullscreen, scene);
#endif
    }
    if (play.empty()) return Usage("--headless needs --play FILE");
    if (!scene.empty()) return Usage("--scene is for the window; a play loads scenes with its own lines");

#ifdef __GLIBC__
    TuneMemoryForAPlay();
#endif
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    engine::PlayScript script;
    std::string why;
    if (!script.Load(play, why)) {
        std::cout << why << "\n0 passed, 0 failed\n";
        return 2;
    }
    engine::Driver driver(options);
    return script.Run(driver, std::cout);
}
