#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Lines of text rendered white with the bundled font, so any tint is one colour change
// away; kept by text, pixel size, weight, wrap width and alignment, and bounded.
class TextCache {
public:
    enum class Align { Left, Center, Right };
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void Bind(SDL_Renderer* renderer);
    void Clear();

    // Null for empty text or when there is no font (logged once). `wrapWidth` in pixels, 0 for
    // breaking only at new lines.
    const Rendered* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align);
    void EndFrame();
    // Texts rendered since the start.
    long rendered() const;

    // Where the bundled fonts are looked for first: the asset root's fonts folder.
    static std::string FontFile(bool bold);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
