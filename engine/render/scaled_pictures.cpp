/*
 * Looks up a stretched picture by texture tag, source rectangle, target size and scale mode, and
 * has SDL stretch it on a miss. Each use stamps the entry with the current frame number, by which
 * EndFrame judges its age before advancing the count. Clear and EndFrame both remove through Drop,
 * which keeps the byte total in step.
 */
#include "engine/render/scaled_pictures.h"

#include <iterator>

#include "engine/render/display_list.h"
#include "engine/render/kept_pictures.h"

namespace engine {

ScaledPictures::~ScaledPictures() {
    Clear();
}

void ScaledPictures::Clear() {
    while (!made_.empty()) Drop(made_.begin());
}

// Pitch and height are the entry's own copies, readable after the surface is freed but not after
// the erase.
void ScaledPictures::Drop(std::map<Key, Entry>::iterator it) {
    SDL_FreeSurface(it->second.surface);
    bytes_ -= std::min(bytes_, size_t(it->second.pixels.pitch) * size_t(it->second.pixels.h));
    made_.erase(it);
}

// The result points into a map node: later insertions leave it valid, dropping its entry does not.
const SoftBlit::Pixels* ScaledPictures::Find(SDL_Texture* texture, const SoftBlit::Pixels& pixels, const SDL_Rect& src,
                                             int w, int h, SDL_ScaleMode mode) {
    const uint64_t tag = DisplayList::TagOf(texture);
    if (!tag || !pixels.data || w <= 0 || h <= 0) return nullptr;
    const Key key{tag, src.x, src.y, src.w, src.h, w, h, int(mode)};
    if (auto it = made_.find(key); it != made_.end()) {
        it->second.used = frame_;
        return &it->second.pixels;
    }
    // Wraps the caller's pixels without copying, so freeing it leaves them alone.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data, pixels.w, pixels.h, 32, pixels.pitch,
                                                           pixels.format);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, pixels.format);
    SDL_Rect part = src;
    const bool made = from && to &&
                      (mode == SDL_ScaleModeNearest ? SDL_SoftStretch(from, &part, to, nullptr)
                                                    : SDL_SoftStretchLinear(from, &part, to, nullptr)) == 0;
    SDL_FreeSurface(from);
    if (!made) {
        SDL_FreeSurface(to);
        return nullptr;
    }
    Entry& e = made_[key];
    e.surface = to;
    e.pixels = SoftBlit::Of(to);
    e.used = frame_;
    // A pitch of 400 and 50 rows add 20000 bytes; the budget is applied only in EndFrame.
    bytes_ += size_t(to->pitch) * size_t(h);
    ++madeSinceStart_;
    return &e.pixels;
}

void ScaledPictures::EndFrame() {
    DropUnused(made_, frame_, kUnusedFrames, bytes_, kBudgetBytes, [this](auto it) { Drop(it); });
    ++frame_;
}

}  // namespace engine
