#pragma once

#include <string>

namespace engine {

// Rasterises a scene's sprites before its first frame, at the sizes they will be drawn at,
// and renders its texts: the scene is built aside (nothing in it wakes; each component
// stages there what its Start will place from templates), its canvases laid over the screen, and each image's picture and each text's lines made a few milliseconds
// a frame while the current scene plays on.
// Only where frames follow one another, as in the window: a headless run draws too rarely
// to gain from it.
class SpriteWarmer {
public:
    static void WarmScene(const std::string& name);
    // Pictures still to make.
    static size_t pending();
};

}  // namespace engine
