/*
 * Checks MayHaveGpu against a made-up device folder for each case, with Mesa's two environment
 * variables set as the case wants them. The variables belong to the whole process, so they are
 * read once before the loop and put back after it. Each case sets or clears both, so nothing
 * carries over from the case before or from the user's shell.
 */
#include "engine/render/gpu_probe.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace {

namespace fs = std::filesystem;

// A device folder made up for each case, and Mesa's settings as a user may leave them.
TEST(GpuProbeTest, AGpuIsToldFromTheDeviceNodesWithoutLoadingADriver) {
    struct Case {
        const char* what;
        std::vector<std::string> nodes;
        const char* software;  // LIBGL_ALWAYS_SOFTWARE
        const char* gallium;   // GALLIUM_DRIVER
        bool gpu;
    };
    const Case cases[] = {
        {"no devices at all", {}, nullptr, nullptr, false},
        {"a DRM folder with no device", {"dri/by-path/none"}, nullptr, nullptr, false},
        {"a render node", {"dri/renderD128"}, nullptr, nullptr, true},
        {"a display without a renderer", {"dri/card0"}, nullptr, nullptr, false},
        {"a GPU's card and render node", {"dri/card1", "dri/renderD128"}, nullptr, nullptr, true},
        {"NVIDIA's own driver", {"nvidiactl", "nvidia0"}, nullptr, nullptr, true},
        {"a GPU, but software asked for", {"dri/renderD128"}, "1", nullptr, false},
        {"a GPU, software asked for as Mesa spells it", {"dri/renderD128"}, "true", nullptr, false},
        {"a GPU, software turned off", {"dri/renderD128"}, "0", nullptr, true},
        {"a GPU, Mesa's CPU rasteriser chosen", {"dri/renderD128"}, nullptr, "llvmpipe", false},
        {"a GPU, a GPU's gallium driver chosen", {"dri/renderD128"}, nullptr, "radeonsi", true},
    };
    // Copies the value into a string, since a later setenv may overwrite what getenv points to. An
    // unset variable becomes nullopt, which is kept apart from one set to nothing.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const char* v) {
        if (v)
            ::setenv(name, v, 1);
        else
            ::unsetenv(name);
    };
    const auto software = saved("LIBGL_ALWAYS_SOFTWARE"), gallium = saved("GALLIUM_DRIVER");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each pass, removed at its end, so one case's nodes are not there for
        // the next.
        render_test::TempDir dev;
        for (const std::string& node : c.nodes) {
            // "dri/renderD128" needs its "dri" folder before the stream can create the file. The
            // nodes are plain empty files, so only their names and places can tell the probe
            // anything.
            fs::create_directories((dev.path / node).parent_path());
            std::ofstream(dev.path / node) << "";
        }
        put("LIBGL_ALWAYS_SOFTWARE", c.software);
        put("GALLIUM_DRIVER", c.gallium);
        EXPECT_EQ(engine::GpuProbe::MayHaveGpu(dev.path.string()), c.gpu);
    }
    put("LIBGL_ALWAYS_SOFTWARE", software ? software->c_str() : nullptr);
    put("GALLIUM_DRIVER", gallium ? gallium->c_str() : nullptr);
}

}  // namespace
