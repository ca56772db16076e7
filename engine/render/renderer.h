#pragma once

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/render/draw_context.h"

namespace engine {

class Texture;

// Draws the scene graph with SDL's renderer: into the window, or headless into a software
// surface of the screen's size. Every active object's enabled drawables draw in hierarchy
// order (later siblings on top), then the on-screen notice over everything.
class Renderer {
public:
    // What shows where nothing is drawn.
    static constexpr Color kBackground{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

    // No display needed; the surface follows the screen's size.
    static bool InitHeadless(std::string& why);
    // Draws into the window's own renderer; takes an SDL_Window*.
    static bool InitForWindow(void* sdlWindow, std::string& why);
    static void Shutdown();
    static bool ready();
    static bool headless();

    // Draws the whole scene now and keeps it as the last frame.
    static void DrawFrame();
    // Headless runs draw only when something will read the frame: this asks for one in
    // this frame's render phase.
    static void RequestFrame();
    // The window draws every frame in which something changed on the screen; a frame that
    // would show what it shows is not drawn again.
    static void SetDrawEveryFrame(bool every);
    // The window's picture was lost (uncovered, shown again): the next frame draws anyway.
    static void Invalidate();
    // Shows the drawn frame in the window, unless it was shown already.
    static void Present();

    // The last frame as a 24-bit picture of the screen's size. Drawn now when this frame has
    // not been drawn yet (or was already shown), so it always shows the scene as it is.
    static std::shared_ptr<Texture> LastFrame();
    static bool drawsEveryFrame();
    // Rasterises a sprite for a later draw at that pixel size (see SpriteWarmer).
    static void WarmSprite(const Sprite& sprite, int pixelWidth, int pixelHeight);
    // Renders a text for a later draw on the quad, as a text component draws it.
    static void WarmText(const std::string& text, const TextStyle& style, const WorldQuad& quad);
    // Sprite pictures rasterised, and texts rendered, since the start.
    static long spritesRasterised();
    static long textsRendered();
    // Frames drawn since the start, for a test or a bench to see that a draw happened.
    static long framesDrawn();
    // Wall time spent drawing frames since the start, for a bench.
    static double drawSeconds();
};

}  // namespace engine
