#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// An SVG file rasterised as SDL_image does it, fitted inside a size keeping its shape; a big
// one can be cut into bands of rows, each made on a thread of its own from the same file
// with its view box moved down, and joined after. A file whose root does not scale evenly
// (or has no view box) is made whole. The file is read once, when the raster is made.
class SvgRaster {
public:
    SvgRaster(std::string file, int width, int height);
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    // Cuts a big picture into bands (reading the file); how many it will make. The cut
    // depends on the picture alone, so it comes out the same on any machine.
    int Plan();
    // Makes one band; bands touch nothing shared, so they run side by side.
    void Make(int band);
    // The whole picture, owned by the caller; null when it cannot be made.
    SDL_Surface* Take();
    // The same brought to exactly width x height (smoothly stretched when its shape differs).
    SDL_Surface* Take(int width, int height);

    // The file's bytes; empty when it could not be read.
    const std::string& bytes() const { return text_; }
    // What decides the pixels besides the file and the sizes: this code and the libraries
    // that draw. Pictures kept from another version are not this one's.
    static uint64_t Version();

    // A band is about this many pixels, and a picture is cut into at most kMostBands.
    static constexpr long kBandPixels = 160 * 1024;
    static constexpr int kMostBands = 8;
    // Plans and makes every band, side by side on up to `threads` threads, for Take.
    void MakeAll(int threads);

private:
    struct Root;
    SDL_Surface* Whole() const;
    std::string BandText(float top, float bottom) const;

    std::string file_;
    int width_, height_;
    std::string text_;
    std::vector<int> rows_;  // band b covers rows rows_[b] .. rows_[b + 1]
    std::vector<SDL_Surface*> made_;
    int w_ = 0, h_ = 0;  // the picture's size as SDL_image fits it
    float rootW_ = 0, rootH_ = 0, vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
    size_t widthAt_ = 0, widthEnd_ = 0, heightAt_ = 0, heightEnd_ = 0, boxAt_ = 0, boxEnd_ = 0;
};

}  // namespace engine
