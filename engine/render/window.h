#pragma once

#include <string>

namespace engine {

// The game's one window: its events become pointer input, screen sizes and pauses.
class Window {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        std::string title = "Platterly";
    };

    // Opens the window and starts the renderer in it; false with a one-line reason when
    // there is no display.
    static bool Open(const Options& options, std::string& why);
    // The mouse is finger 0; touch fingers are their own fingers from 1 up. Positions are
    // pixels from the bottom left. False once the window was closed.
    static bool PumpEvents();
    static void Present();
    static void Close();
    static bool isOpen();
};

}  // namespace engine
