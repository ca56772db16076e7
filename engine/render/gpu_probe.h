#pragma once

#include <string>

namespace engine {

// Whether the machine may have a GPU to draw the window with, told without loading a GL
// driver: loading one only to find it rasterises on the CPU leaves its libraries mapped and
// its threads running for the life of the game.
class GpuProbe {
public:
    // On Linux, a GPU shows as a DRM render node (dri/renderD*) or NVIDIA's own node in
    // `devices`; Mesa asked to draw in software (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER) has
    // none to give. Elsewhere the driver itself is asked.
    static bool MayHaveGpu(const std::string& devices = "/dev");
};

}  // namespace engine
