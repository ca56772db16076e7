#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace engine {

// Rasterised SVG pictures kept on disk from one run to the next, so the window's start and a
// play make each picture once per machine instead of once per process. An entry is found by
// what makes its pixels (the file's bytes, the sizes, the rasteriser's version), never by the
// file's name or date, and is checked whole before use: one that is damaged, cut short or
// made otherwise is made again. Entries are written in the background, each atomically, and
// the folder is kept within a size, the least recently used going first. Main thread only.
class RasterDiskCache {
public:
    struct Key {
        uint64_t content[2] = {};  // the SVG's bytes
        uint64_t contentSize = 0;
        uint64_t maker = 0;  // SvgRaster::Version()
        int32_t rasterWidth = 0, rasterHeight = 0;
        int32_t width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    // The SVG rasterised at rasterWidth x rasterHeight and brought to width x height.
    static Key KeyOf(std::string_view svg, int rasterWidth, int rasterHeight, int width, int height);

    // PLATTERLY_RASTER_CACHE when it is set ("off" turns the cache off), else
    // ${XDG_CACHE_HOME:-~/.cache}/platterly/raster; none in the browser, whose files live in
    // memory like the pictures already made.
    static std::string DefaultFolder();
    // Where entries are kept from now on (after what is being written lands); empty turns the
    // cache off. Until it is called, the default folder.
    static void SetFolder(const std::string& folder);
    static const std::string& folder();
    static bool enabled() { return !folder().empty(); }
    // The most the folder holds, in bytes.
    static void SetLimit(uint64_t bytes);
    static constexpr uint64_t kDefaultLimit = uint64_t(512) << 20;

    // A picture read back. Its pixels are the file's, mapped while it lives: a texture made
    // from it copies them once.
    class Picture {
    public:
        Picture() = default;
        Picture(Picture&& other) noexcept;
        Picture& operator=(Picture&& other) noexcept;
        ~Picture();
        SDL_Surface* surface() const { return surface_; }
        // No pixel lets anything behind it show.
        bool opaque() const { return opaque_; }
        explicit operator bool() const { return surface_ != nullptr; }

    private:
        friend class RasterDiskCache;
        void Release();
        SDL_Surface* surface_ = nullptr;
        void* map_ = nullptr;
        size_t mapped_ = 0;
        bool opaque_ = false;
    };

    // The picture kept for the key; empty when there is none to trust (a damaged one is
    // removed, so it is written anew).
    static Picture Load(const Key& key);
    // The same for many, read and checked side by side on up to `threads` threads.
    static std::vector<Picture> LoadAll(const std::vector<Key>& keys, int threads);
    // Keeps a copy of a 32-bit picture for the key, and whether it is opaque; it is written
    // in the background.
    static void Store(const Key& key, const SDL_Surface* surface, bool opaque);
    // Waits until every picture stored so far is on disk (or failed to get there).
    static void Flush();

    // The file an entry is kept in.
    static std::string PathOf(const Key& key);

    struct Counts {
        long hits = 0;
        long misses = 0;
        long rejected = 0;  // found but not trusted
        long written = 0;
    };
    static Counts counts();

private:
    static Picture Open(const Key& key, const std::string& path, const char*& wrong);
};

}  // namespace engine
