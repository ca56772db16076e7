#include "engine/render/turned_pictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/render/display_list.h"
#include "engine/render/kept_pictures.h"
#include "engine/render/soft_blit.h"

namespace engine {

TurnedPictures::~TurnedPictures() {
    Clear();
}

void TurnedPictures::Bind(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    Clear();
    renderer_ = renderer;
}

void TurnedPictures::Clear() {
    while (!made_.empty()) Drop(made_.begin());
    asked_.clear();
}

void TurnedPictures::Drop(std::map<Key, Entry>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= std::min(bytes_, it->second.bytes);
    made_.erase(it);
}

TurnedPictures::Key TurnedPictures::KeyOf(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle,
                                          int flip, SDL_Rect& turned) {
    // As SDL's software renderer sizes and turns it (SDL_rotate.c): the corners' pixel
    // centres turned about the centre, a quarter turn exactly by its own path.
    const double cx = double(dst.w / 2.0f), cy = double(dst.h / 2.0f);
    const double rad = angle * (M_PI / 180.0), sine = std::sin(rad), cosine = std::cos(rad);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& [px, py] : {std::pair{0.5, 0.5}, {dst.w - 0.5, 0.5}, {0.5, dst.h - 0.5}, {dst.w - 0.5, dst.h - 0.5}}) {
        const double sx = px - cx, sy = py - cy;
        const double x = cosine * sx - sine * sy + cx, y = sine * sx + cosine * sy + cy;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    turned = {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)) - int(std::floor(minX)),
              int(std::ceil(maxY)) - int(std::floor(minY))};
    double sangle = -sine, cangle = cosine;
    int quarter = int(angle / 90);
    if (quarter == angle / 90) {
        quarter %= 4;
        if (quarter < 0) quarter += 4;
        if (quarter & 1) {
            turned.w = dst.h, turned.h = dst.w;
        } else {
            turned.w = dst.w, turned.h = dst.h;
        }
        sangle = cangle = 0;  // turned by moving pixels, not by the sine
    } else {
        quarter = -1;
    }
    return {DisplayList::TagOf(texture), src.x, src.y, src.w, src.h, dst.w, dst.h, flip, quarter,
            int(sangle * 65536.0), int(cangle * 65536.0), turned.x, turned.y, turned.w, turned.h};
}

bool TurnedPictures::Find(const Key& key, const SDL_Rect& dst, Made& out) {
    auto it = made_.find(key);
    if (it == made_.end()) return false;
    Entry& e = it->second;
    e.used = frame_;
    out.texture = e.texture;
    out.at = {dst.x + e.around.x, dst.y + e.around.y, e.around.w, e.around.h};
    return true;
}

bool TurnedPictures::Find(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip,
                          Made& out) {
    SDL_Rect turned;
    return Find(KeyOf(texture, src, dst, angle, flip, turned), dst, out);
}

bool TurnedPictures::Make(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip,
                          Made& out) {
    SDL_Rect turned;
    const Key key = KeyOf(texture, src, dst, angle, flip, turned);
    if (Find(key, dst, out)) return true;
    if (!renderer_ || !texture || !DisplayList::TagOf(texture) || SDL_GetRenderTarget(renderer_)) return false;
    // Something seen once (a sparkle still growing) is cheaper turned as it is drawn.
    const auto asked = asked_.try_emplace(key, frame_).first;
    if (asked->second == frame_) return false;
    asked_.erase(asked);
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_BLEND)
        return false;
    // The turned picture comes in the picture's own format when it is turned as it is, and
    // in ARGB when it is first scaled, cut or converted: the copy then blends as SDL's would.
    const bool asItIs = SDL_BITSPERPIXEL(format) == 32 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
                        SDL_ISPIXELFORMAT_ALPHA(format) && src.x == 0 && src.y == 0 && src.w == tw &&
                        src.h == th && dst.w == src.w && dst.h == src.h;
    // A pixel of room round the turned picture; it stays clear and blends to nothing.
    const SDL_Rect around{turned.x - 1, turned.y - 1, turned.w + 2, turned.h + 2};
    SDL_Texture* t = SDL_CreateTexture(renderer_, asItIs ? format : Uint32(SDL_PIXELFORMAT_ARGB8888), SDL_TEXTUREACCESS_TARGET,
                                       around.w, around.h);
    if (!t) return false;
    if (SDL_SetRenderTarget(renderer_, t) != 0) {
        SDL_DestroyTexture(t);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied turned without blending onto a clear target, SDL's software renderer leaves
    // there the very turned picture it blends when it copies the picture turned.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect there{-around.x, -around.y, dst.w, dst.h};
    const bool drawn =
        SDL_RenderCopyEx(renderer_, texture, &src, &there, angle, nullptr, SDL_RendererFlip(flip)) == 0;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!drawn) {
        SDL_DestroyTexture(t);
        return false;
    }
    // Kept where the draws can read it, so they copy it themselves.
    t = SoftBlit::Readable(renderer_, t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Entry e;
    e.texture = t;
    e.around = around;
    e.bytes = size_t(around.w) * size_t(around.h) * 4;
    e.used = frame_;
    bytes_ += e.bytes;
    made_[key] = e;
    ++madeSinceStart_;
    return Find(key, dst, out);
}

void TurnedPictures::EndFrame() {
    for (auto it = asked_.begin(); it != asked_.end();) it = frame_ - it->second > 1 ? asked_.erase(it) : std::next(it);
    DropUnused(made_, frame_, kUnusedFrames, bytes_, kBudgetBytes, [this](auto it) { Drop(it); });
    ++frame_;
}

}  // namespace engine
