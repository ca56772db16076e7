#pragma once

#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

#include <cstdint>
#include <vector>

namespace engine {

class ScaledPictures;
class TurnedPictures;

// A frame's drawing as a list, made before any pixel is touched: what changed since the
// frame before can then be found, and only that part of a target that still holds the
// frame before is drawn again, from the topmost opaque picture that covers it.
class DisplayList {
public:
    // Pixels from the top left, x0 and y0 in, x1 and y1 out.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
        bool Contains(const Box& b) const {
            return b.empty() || (x0 <= b.x0 && y0 <= b.y0 && x1 >= b.x1 && y1 >= b.y1);
        }
        bool Meets(const Box& b) const { return !Meet(b).empty(); }
        Box Meet(const Box& b) const;
        Box Join(const Box& b) const;
        bool operator==(const Box&) const = default;
    };

    // Where to draw: a few boxes, kept apart where drawing what lies between them would cost
    // more than drawing each on its own (sparkles scattered over the screen), so the cost
    // follows the pixels that change rather than the span they are spread over. Boxes may
    // overlap: drawing a box draws all of it from the bottom, so a pixel drawn twice comes
    // out the same.
    class Region {
    public:
        // No more boxes than this: past it the two that cost least together become one.
        static constexpr size_t kMostBoxes = 32;
        // Pixels that are cheaper to draw than one more box (its ops set up again).
        static constexpr int kBoxCost = 2048;

        Region() = default;
        Region(const Box& b) { Add(b); }
        void Add(const Box& b);
        void Add(const Region& r);
        const std::vector<Box>& boxes() const { return boxes_; }
        bool empty() const { return boxes_.empty(); }
        Box Bounds() const;
        bool Contains(const Box& b) const;

    private:
        std::vector<Box> boxes_;
    };

    struct Op {
        enum class Kind : uint8_t { Fill, Copy, Triangles };
        Kind kind = Kind::Fill;
        // Drawn cut by a clip, the same pixels inside it as drawn whole: fills, copies at size
        // and turned or mirrored copies. Flat scaled copies and triangles sample from where
        // their clip starts.
        bool exact = true;
        // Paints every pixel of its bounds with nothing under it showing through.
        bool covers = false;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, dst{};
        double angle = 0;
        int flip = 0;
        SDL_Color color{};
        Box clip;
        Box bounds;  // every pixel it may touch
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        uint64_t key = 0;  // equal keys draw the same pixels
    };

    // A texture's identity for the life of the process, with whether its every pixel is
    // opaque; set again whenever its pixels change, so a list knows a picture changed even
    // when its texture is the same.
    static void Tag(SDL_Texture* texture, bool opaque);
    static uint64_t TagOf(SDL_Texture* texture);
    // Whether every pixel of the surface is fully opaque.
    static bool Opaque(SDL_Surface* surface);

    // Everything recorded goes within the screen of this size.
    void Begin(int width, int height);
    void Fill(const SDL_Rect& r, SDL_Color c, const Box& clip);
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip, SDL_Color c,
              const Box& clip);
    void Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, const Box& clip);

    const std::vector<Op>& ops() const { return ops_; }
    Box screen() const { return {0, 0, width_, height_}; }

    // Where `after` shows other pixels than `before` on the same screen, grown so that what
    // is drawn again there is drawn whole where it must be (see Op::exact).
    static Region Changed(const DisplayList& before, const DisplayList& after);
    // Grows `region` until every inexact op it meets lies inside it.
    Box Settle(Box region) const;
    Region Settle(Region region) const;
    // What a software renderer keeps made for its draws, where it keeps it.
    struct Kept {
        TurnedPictures* turned;
        ScaledPictures* scaled;
    };
    // Draws the list inside `region` (within the screen) on the renderer; `target`, when
    // given, is the software renderer's own surface, on which fills and copies at their size
    // are drawn straight, with the turned and stretched pictures `kept` makes.
    void Draw(SDL_Renderer* renderer, SDL_Surface* target, const Region& region, SDL_Color background,
              const Kept& kept = {}) const;

private:
    void DrawBox(SDL_Renderer* renderer, SDL_Surface* target, Box region, SDL_Color background,
                 const Kept& kept) const;
    Op& Add(Op::Kind kind, const Box& clip, Box bounds);
    void Seal(Op& op);

    int width_ = 0, height_ = 0;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
