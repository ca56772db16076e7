#include "engine/render/gpu_probe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine {

#ifdef __linux__
namespace {

// As Mesa reads its yes-or-no settings.
bool Yes(const char* value) {
    if (!value) return false;
    std::string v = value;
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

bool SoftwareAsked() {
    if (Yes(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    const std::string driver = gallium ? gallium : "";
    return driver == "llvmpipe" || driver == "softpipe" || driver == "swr";
}

}  // namespace
#endif

bool GpuProbe::MayHaveGpu(const std::string& devices) {
#ifdef __linux__
    if (SoftwareAsked()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(devices) / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        // Only a driver that renders has a render node; a display's own (simpledrm, a
        // virtual machine's screen) has a card alone, and Mesa draws on the CPU there.
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return fs::exists(fs::path(devices) / "nvidiactl", ec);
#else
    (void)devices;
    return true;
#endif
}

}  // namespace engine
