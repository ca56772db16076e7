/*
 * Finds the font size at which a text fits a box, and where its lines break at that size. Fit
 * steps down one pixel at a time from the size asked, wrapping and measuring anew at each step,
 * and stops at the first that fits. Results and open fonts are both kept in static maps, each
 * emptied completely when full, so repeated questions are cheap and memory stays bounded.
 */
#include "engine/render/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/text_cache.h"

namespace engine {

namespace {

constexpr size_t kMaxFonts = 64;
constexpr size_t kMaxFits = 1024;

// Measuring needs no renderer, so it keeps fonts of its own.
struct Fonts {
    std::map<std::pair<int, bool>, TTF_Font*> open;
    ~Fonts() { Close(); }
    void Close() {
        for (auto& [k, f] : open)
            if (f) TTF_CloseFont(f);
        open.clear();
    }
};

// A file that is missing or will not open is remembered as null, but a library that did not start
// is tried again on the next call. Filling the map closes every font in it, so a returned pointer
// is good only until the next call.
TTF_Font* Font(int size, bool bold) {
    static Fonts fonts;
    auto it = fonts.open.find({size, bold});
    if (it != fonts.open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    if (fonts.open.size() >= kMaxFonts) fonts.Close();
    const std::string file = TextCache::FontFile(bold);
    // A missing font is reported where the text is drawn.
    return fonts.open[{size, bold}] = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
}

int Width(TTF_Font* font, const std::string& line) {
    int w = 0;
    return line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, nullptr) != 0 ? 0 : w;
}

// Greedy, on plain spaces only: a no-break space keeps "chef !" together.
std::vector<std::string> Wrap(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, space - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word alone on its line is never broken, even when it is wider than the box. At 10
            // pixels a letter and a width of 80, "one two three" gives "one two" (70) and "three",
            // as all of it would need 130.
            if (!line.empty() && Width(font, longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        // Pushed even when empty, so a blank line in the text keeps its place.
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

TextLayout::Fitted TextLayout::Fit(const std::string& text, int pixelSize, int minPixelSize, bool bold,
                                   int boxWidth, int boxHeight) {
    using Key = std::tuple<std::string, int, int, bool, int, int>;
    static std::map<Key, Fitted> fits;
    const Key key{text, pixelSize, minPixelSize, bold, boxWidth, boxHeight};
    if (auto it = fits.find(key); it != fits.end()) return it->second;
    if (fits.size() >= kMaxFits) fits.clear();

    Fitted out;
    out.lines = text;
    out.pixelSize = pixelSize;
    // The smallest size cannot exceed the one asked: 20 with 16 asked becomes 16, and that size is
    // tried once.
    minPixelSize = std::clamp(minPixelSize, 1, std::max(pixelSize, 1));
    for (int size = pixelSize; size >= minPixelSize; --size) {
        TTF_Font* font = Font(size, bold);
        if (!font) break;
        const std::vector<std::string> lines = Wrap(font, text, boxWidth);
        Fitted f;
        f.pixelSize = size;
        for (size_t i = 0; i < lines.size(); ++i) {
            f.lines += (i ? "\n" : "") + lines[i];
            f.width = std::max(f.width, Width(font, lines[i]));
        }
        // As the wrapped render stacks its lines.
        f.height = int(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
        f.fits = f.width <= boxWidth && f.height <= boxHeight;
        // Stored before the test, so when nothing fits the caller gets the smallest size tried,
        // with fits false.
        out = f;
        if (f.fits) break;
    }
    return fits[key] = out;
}

}  // namespace engine
