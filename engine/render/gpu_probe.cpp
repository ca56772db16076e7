#include "engine/render/gpu_probe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

bool StartsWith(const std::string& s, const char* head) {
    return s.rfind(head, 0) == 0;
}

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

bool GpuProbe::MayHaveGpu(const std::string& devices) {
#ifdef __linux__
    if (SoftwareAsked()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(devices) / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (StartsWith(name, "card") || StartsWith(name, "renderD")) return true;
    }
    return fs::exists(fs::path(devices) / "nvidiactl", ec);
#else
    (void)devices;
    return true;
#endif
}

}  // namespace engine
