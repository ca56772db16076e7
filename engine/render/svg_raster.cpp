#include "engine/render/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {

// The value of `name="..."` inside the tag text [from, to): where it starts and ends.
bool Attribute(const std::string& text, size_t from, size_t to, const char* name, size_t& at, size_t& end) {
    const std::string key = std::string(name) + "=";
    // The key must follow white space, so looking for "width" passes over "stroke-width". The
    // search starts at the '<' of the tag, so p - 1 stays inside the text.
    for (size_t p = text.find(key, from); p != std::string::npos && p < to; p = text.find(key, p + 1)) {
        const char before = text[p - 1];
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        const char quote = text[p + key.size()];
        if (quote != '"' && quote != '\'') return false;
        at = p + key.size() + 1;
        end = text.find(quote, at);
        return end != std::string::npos && end < to;
    }
    return false;
}

// A plain number, in pixels when it has a unit at all.
bool Number(const std::string& value, float& out) {
    char* end = nullptr;
    out = std::strtof(value.c_str(), &end);
    // No digits were read. Past this point "120" and "120px" are taken, while "100%" and "10em"
    // are refused because their pixel size is not known here.
    if (end == value.c_str()) return false;
    const std::string unit = end;
    return (unit.empty() || unit == "px") && std::isfinite(out) && out > 0;
}

std::string Format(float v) {
    char buffer[32];
    // Nine significant digits are enough for a float to be read back unchanged.
    std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
    return buffer;
}

}  // namespace

SvgRaster::SvgRaster(std::string file, int width, int height)
    : file_(std::move(file)), width_(width), height_(height) {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    text_ = buffer.str();
}

SvgRaster::~SvgRaster() {
    for (SDL_Surface* s : made_)
        if (s) SDL_FreeSurface(s);
}

int SvgRaster::Plan() {
    rows_.clear();
    const long pixels = long(width_) * height_;
    const int want = int(std::min<long>(kMostBands, pixels / kBandPixels));
    if (want < 2) return 1;
    const size_t open = text_.find("<svg");
    const size_t close = open == std::string::npos ? open : text_.find('>', open);
    if (close == std::string::npos) return 1;
    size_t a = 0, b = 0;
    if (Attribute(text_, open, close, "preserveAspectRatio", a, b)) return 1;
    if (!Attribute(text_, open, close, "width", widthAt_, widthEnd_) ||
        !Attribute(text_, open, close, "height", heightAt_, heightEnd_) ||
        !Attribute(text_, open, close, "viewBox", boxAt_, boxEnd_))
        return 1;
    if (!Number(text_.substr(widthAt_, widthEnd_ - widthAt_), rootW_) ||
        !Number(text_.substr(heightAt_, heightEnd_ - heightAt_), rootH_))
        return 1;
    std::string box = text_.substr(boxAt_, boxEnd_ - boxAt_);
    std::replace(box.begin(), box.end(), ',', ' ');
    if (std::sscanf(box.c_str(), "%f %f %f %f", &vx_, &vy_, &vw_, &vh_) != 4 || vw_ <= 0 || vh_ <= 0) return 1;
    // Only a root that scales its view box evenly moves down by whole rows.
    if (rootW_ / vw_ != rootH_ / vh_) return 1;
    // As SDL_image fits it.
    const float scale = std::min(float(width_) / rootW_, float(height_) / rootH_);
    w_ = int(rootW_ * scale), h_ = int(rootH_ * scale);
    if (w_ <= 0 || h_ < want * 8) return 1;
    for (int i = 0; i <= want; ++i) rows_.push_back(int(long(h_) * i / want));
    made_.assign(want, nullptr);
    return want;
}

std::string SvgRaster::BandText(float top, float bottom) const {
    const float scale = std::min(float(width_) / rootW_, float(height_) / rootH_);
    // Rows in the root's units, then in the view box's.
    const float y0 = top / scale, height = (bottom - top) / scale;
    const float unit = vh_ / rootH_;
    const std::string box = Format(vx_) + " " + Format(vy_ + y0 * unit) + " " + Format(vw_) + " " +
                            Format(unit == 1 ? height : height * unit);
    // The height and the view box change, in the order they stand.
    struct Span {
        size_t at, end;
        std::string value;
    };
    Span spans[2] = {{heightAt_, heightEnd_, Format(height)}, {boxAt_, boxEnd_, box}};
    // The copy below runs forward through the text, so the earlier attribute must come first.
    if (spans[0].at > spans[1].at) std::swap(spans[0], spans[1]);
    std::string out;
    size_t from = 0;
    for (const Span& s : spans) {
        out.append(text_, from, s.at - from).append(s.value);
        from = s.end;
    }
    out.append(text_, from, std::string::npos);
    return out;
}

void SvgRaster::Make(int band) {
    if (rows_.empty()) {
        made_.assign(1, Whole());
        return;
    }
    const int top = rows_[band], bottom = rows_[band + 1];
    // A row more than the band, so rounding down at its bottom still covers it.
    const int rows = bottom + 1 - top;
    const std::string text = BandText(float(top), float(bottom + 1));
    // SDL reads straight from this string without copying it, so it has to outlive the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return;
    // The side that set the scale is asked as it was; the other is given room.
    const bool byWidth = float(width_) / rootW_ <= float(height_) / rootH_;
    SDL_Surface* s = byWidth ? IMG_LoadSizedSVG_RW(rw, width_, rows + 2) : IMG_LoadSizedSVG_RW(rw, w_ + 2, rows);
    SDL_RWclose(rw);
    // Take copies four bytes a pixel over the full width, so a band of another width or depth, or
    // one too short, is dropped; its null slot makes Take render the whole.
    if (s && (s->w != w_ || s->h < bottom - top || s->format->BytesPerPixel != 4)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    made_[band] = s;
}

void SvgRaster::MakeAll(int threads) {
    const int bands = Plan();
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter hands each band to exactly one thread, and a thread that finishes
        // early simply takes the next.
        for (int b; (b = next++) < bands;) Make(b);
    };
    std::vector<std::thread> helpers;
    // The calling thread works as well, so 4 threads and 6 bands start 3 helpers, and a single
    // band starts none.
    for (int i = 1; i < std::min(threads, bands); ++i) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
}

SDL_Surface* SvgRaster::Whole() const {
    // A file that could not be read is opened again, so SDL says why.
    SDL_RWops* rw = !text_.empty() ? SDL_RWFromConstMem(text_.data(), int(text_.size())) : SDL_RWFromFile(file_.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width_, height_);
    SDL_RWclose(rw);
    return s;
}

SDL_Surface* SvgRaster::Take() {
    if (rows_.empty()) {
        SDL_Surface* s = made_.empty() ? Whole() : made_[0];
        // Emptied so the destructor does not free the surface just handed to the caller.
        made_.clear();
        return s;
    }
    for (SDL_Surface* s : made_)
        if (!s) return Whole();  // a band that came out otherwise: the whole picture at once
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, made_[0]->format->format);
    if (!out) return Whole();
    for (size_t b = 0; b < made_.size(); ++b) {
        const SDL_Surface* s = made_[b];
        // Only the band's own rows are copied, which leaves out the extra one Make asked for. Rows
        // go one at a time because the two surfaces may differ in pitch.
        for (int y = rows_[b]; y < rows_[b + 1]; ++y)
            std::memcpy(static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch,
                        static_cast<const uint8_t*>(s->pixels) + size_t(y - rows_[b]) * s->pitch, size_t(w_) * 4);
    }
    return out;
}

SDL_Surface* SvgRaster::Take(int width, int height) {
    SDL_Surface* raw = Take();
    if (!raw || (raw->w == width && raw->h == height)) return raw;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, raw->format->format);
    if (out && SDL_SoftStretchLinear(raw, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(raw);
    return out;
}

uint64_t SvgRaster::Version() {
    static const uint64_t version = [] {
        SDL_version sdl{};
        SDL_GetVersion(&sdl);
        const SDL_version* image = IMG_Linked_Version();
        // This file's own hash, from the build; a change to how it cuts or joins is a new version.
        const std::string text = Str(PLATTERLY_RASTER_SOURCE, " ", kBandPixels, " ", kMostBands, " SDL ",
                                     int(sdl.major), ".", int(sdl.minor), ".", int(sdl.patch), " SDL_image ",
                                     int(image->major), ".", int(image->minor), ".", int(image->patch));
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        return h;
    }();
    return version;
}

}  // namespace engine
