/*
 * Turns strings into white textures through SDL_ttf and keeps them, so a text drawn again costs a
 * map lookup. Get looks the text up and, on a miss, takes a font from State, renders a surface,
 * uploads it and stores the result. It returns null until Bind has given it a renderer. EndFrame,
 * run once a frame, evicts the least recently used texts and advances the frame count that Get
 * stamps on entries. The pointer Get returns lasts only until EndFrame, Clear or Bind drops that
 * entry.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"
#include "engine/render/display_list.h"
#include "engine/render/soft_blit.h"

#ifndef PLATTERLY_ASSETS_DIR
#define PLATTERLY_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// Enforced in EndFrame alone, so the map may grow past it during a frame.
constexpr size_t kMaxTexts = 256;
constexpr size_t kMaxFonts = 24;
constexpr int kLargestFont = 512;

const char* FontName(bool bold) {
    return bold ? "fonts/Quicksand-Bold.ttf" : "fonts/Quicksand-Medium.ttf";
}

}  // namespace

struct TextCache::State {
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        Rendered rendered;
        long used = 0;
    };
    SDL_Renderer* renderer = nullptr;
    std::map<Key, Entry> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    // One flag for both weights and every size: after the first failure the rest stay quiet until
    // Clear resets it.
    bool fontReported = false;
    long frame = 1;
    long rendered = 0;

    void DropTexts() {
        for (auto& [k, e] : texts)
            if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
        texts.clear();
    }
    void DropFonts() {
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
    }

    TTF_Font* Font(int size, bool bold) {
        auto it = fonts.find({size, bold});
        // A failed open is stored as null and found here too, so that size and weight is not
        // looked for on disk again while the map keeps it.
        if (it != fonts.end()) return it->second;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            if (!fontReported) Log::Error(Str("text: the font library did not start: ", TTF_GetError()));
            fontReported = true;
            return nullptr;
        }
        // Must come before the new font is opened, or it would be closed with the others. Finished
        // textures do not need their font, so the kept texts stay valid.
        if (fonts.size() >= kMaxFonts) DropFonts();  // sizes in use come back at once
        const std::string file = FontFile(bold);
        TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
        if (!font && !fontReported) {
            fontReported = true;
            Log::Error(
                Str("font not found: ", FontName(bold), file.empty() ? "" : Str(" (", TTF_GetError(), ")")));
        }
        fonts[{size, bold}] = font;
        return font;
    }
};

TextCache::TextCache() : s_(std::make_unique<State>()) {}

TextCache::~TextCache() {
    Clear();
    s_->DropFonts();
}

void TextCache::Bind(SDL_Renderer* renderer) {
    // The old textures belong to the old renderer, so they go while it still exists and before the
    // pointer changes.
    Clear();
    s_->renderer = renderer;
}

void TextCache::Clear() {
    s_->DropTexts();
    s_->fontReported = false;
}

std::string TextCache::FontFile(bool bold) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The game's own assets first; a test's asset root of its own has no fonts.
    for (const std::string& root : {AssetPaths::root(), std::string(PLATTERLY_ASSETS_DIR)}) {
        if (root.empty()) continue;
        fs::path p = fs::path(root) / FontName(bold);
        // With an error code, a missing or unreadable path counts as no file instead of throwing,
        // and the next root is tried.
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

const TextCache::Rendered* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                          Align align) {
    State& s = *s_;
    if (!s.renderer || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kLargestFont);
    wrapWidth = std::max(wrapWidth, 0);
    // Built after the clamping, so sizes 600 and 512 share one entry.
    State::Key key{text, pixelSize, bold, wrapWidth, int(align)};
    auto it = s.texts.find(key);
    if (it != s.texts.end()) {
        it->second.used = s.frame;
        // A text that failed to render is kept with a null texture, so it is not rendered and
        // warned about again on each draw.
        return it->second.rendered.texture ? &it->second.rendered : nullptr;
    }
    TTF_Font* font = s.Font(pixelSize, bold);
    if (!font) return nullptr;
    // Alignment is state on a font shared by all texts of that size and weight, so it is set
    // before every render.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    // A wrapped render is as wide as the wrap; a line that fits is rendered at its own width,
    // so a box can hug it.
    int lineWidth = 0;
    const bool oneLine = text.find('\n') == std::string::npos &&
                         TTF_SizeUTF8(font, text.c_str(), &lineWidth, nullptr) == 0 &&
                         (wrapWidth == 0 || lineWidth <= wrapWidth);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = oneLine
                               ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth));
    State::Entry entry;
    entry.used = s.frame;
    ++s.rendered;
    if (surface) {
        entry.rendered.texture = SoftBlit::MakeTexture(s.renderer, surface);
        entry.rendered.width = surface->w;
        entry.rendered.height = surface->h;
        if (entry.rendered.texture) SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
        DisplayList::Tag(entry.rendered.texture, false);
        SDL_FreeSurface(surface);
    } else {
        Log::Warning(Str("text \"", text, "\" could not be drawn: ", TTF_GetError()));
    }
    auto& stored = s.texts[key] = entry;
    return stored.rendered.texture ? &stored.rendered : nullptr;
}

long TextCache::rendered() const {
    return s_->rendered;
}

void TextCache::EndFrame() {
    State& s = *s_;
    while (s.texts.size() > kMaxTexts) {
        auto oldest = std::min_element(s.texts.begin(), s.texts.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        // If the oldest was used this frame, all were, and none is dropped: 300 texts drawn in one
        // frame all stay. Had 40 of them been drawn, the 44 oldest would go, leaving 256.
        if (oldest->second.used == s.frame) break;
        if (oldest->second.rendered.texture) SDL_DestroyTexture(oldest->second.rendered.texture);
        s.texts.erase(oldest);
    }
    ++s.frame;
}

}  // namespace engine
