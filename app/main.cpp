// The game: in a window, or headless running a play script.
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/log.h"
#include "engine/drive/driver.h"
#include "engine/drive/play_script.h"

namespace {

constexpr const char* kUsage =
    "usage: platterly [--headless --play FILE] [--seed N] [--size W H] [--prefs DIR] [--fresh-prefs]\n"
    "                 [--shots DIR] [--scenes DIR]... [--assets DIR]\n";

int Usage(const std::string& why) {
    std::cerr << "platterly: " << why << "\n" << kUsage;
    return 2;
}

bool ReadInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    engine::DriveOptions options;
    bool headless = false;
    std::string play;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0, m = 0;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--fresh-prefs") {
            options.freshPrefs = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--play" || arg == "--prefs" || arg == "--shots" || arg == "--scenes" ||
                   arg == "--assets" || arg == "--seed") {
            const char* v = value();
            if (!v) return Usage(arg + " needs a value");
            if (arg == "--play") play = v;
            if (arg == "--prefs") options.prefsDir = v;
            if (arg == "--shots") options.shotsDir = v;
            if (arg == "--scenes") options.sceneDirs.push_back(v);
            if (arg == "--assets") options.assetsDir = v;
            if (arg == "--seed") {
                if (!ReadInt(v, n) || n < 0)
                    return Usage(std::string("--seed needs a whole number, got ") + v);
                options.seed = static_cast<uint64_t>(n);
            }
        } else if (arg == "--size") {
            if (i + 2 >= argc || !ReadInt(argv[i + 1], n) || !ReadInt(argv[i + 2], m) || n <= 0 || m <= 0)
                return Usage("--size needs a width and a height in pixels");
            options.width = static_cast<int>(n);
            options.height = static_cast<int>(m);
            i += 2;
        } else {
            return Usage("unknown option " + arg);
        }
    }

    if (!headless) return Usage("the game window is not part of this build yet; run a play with --headless");
    if (play.empty()) return Usage("--headless needs --play FILE");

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
