/*
 * Records a frame as fills, texture copies and triangle batches, compares two such recordings, and
 * repaints just the parts that differ. Begin fixes the screen size and empties the list; the
 * recording calls then add ops through Add, which cuts them to the screen, and Seal, which hashes
 * them into a key. Changed matches the keys of two lists and returns a settled region. Draw first
 * has turned pictures made, then hands each box to DrawBox, which starts at the topmost cover. On
 * a suitable software surface DrawBox gathers ops into runs blitted directly, and leaves the rest
 * to SDL in the same order.
 */
#include "engine/render/display_list.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/scaled_pictures.h"
#include "engine/render/soft_blit.h"
#include "engine/render/turned_pictures.h"

namespace engine {

namespace {

// Running 64-bit hash: each byte is xored in and the value multiplied, so the order of the Mix
// calls matters. The template takes an object's raw bytes, padding included, so pass it only types
// without padding.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    template <typename T>
    void Mix(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
    void Mix(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
};

// Width and height become exclusive far edges: x 10, y 5, w 20, h 8 gives {10, 5, 30, 13}. RectOf
// is the inverse.
DisplayList::Box BoxOf(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

SDL_Rect RectOf(const DisplayList::Box& b) {
    return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

// An op a software target draws itself, with the bytes SDL would give, several times
// faster: fills, copies at their size (turned and stretched ones once made) and copies
// scaled to the nearest pixel.
struct OwnDraw {
    // Not owned: it must stay valid until the run is drawn.
    const DisplayList::Op* op = nullptr;
    SDL_Texture* texture = nullptr;  // a copy's, locked while the run is drawn
    SoftBlit::Pixels from;
    SDL_Rect src{}, dst{};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    bool scaled = false;
};

// On true for a copy, out.texture is left locked and the caller must unlock it once the pixels are
// drawn. On false nothing stays locked and SDL has to draw the op.
bool PlanOwnDraw(const DisplayList::Op& op, SDL_Surface* target, const DisplayList::Box& region,
                 const DisplayList::Kept& kept, OwnDraw& out) {
    out = {};
    out.op = &op;
    if (op.kind == DisplayList::Op::Kind::Fill) return true;
    if (op.kind != DisplayList::Op::Kind::Copy) return false;
    SDL_Texture* t = op.texture;
    SDL_Rect src = op.src, dst = op.dst;
    if (op.angle != 0 || op.flip != SDL_FLIP_NONE) {
        TurnedPictures::Made made;
        // Find only looks the picture up; Draw has asked for it to be made beforehand. Without it
        // the op goes to SDL.
        if (!kept.turned || !kept.turned->Find(t, op.src, op.dst, op.angle, op.flip, made)) return false;
        t = made.texture;
        // Source and destination now have the same size, so a turned copy takes the unscaled path
        // below.
        src = {0, 0, made.at.w, made.at.h};
        dst = made.at;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(t, &mode);
    // An opaque picture at its size is a plain copy: blending it gives the same.
    if (op.covers && mode == SDL_BLENDMODE_BLEND) mode = SDL_BLENDMODE_NONE;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    Uint32 format = 0;
    int w = 0, h = 0;
    // SDL_RenderCopy stretches what is left of a part that runs off the picture.
    if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0 || src.x < 0 || src.y < 0 || src.w > w - src.x ||
        src.h > h - src.y || (scaled && mode != SDL_BLENDMODE_BLEND) ||
        !SoftBlit::Knows(format, target->format->format, op.color, mode) || !SoftBlit::Lock(t, out.from))
        return false;
    out.texture = t;
    out.src = src, out.dst = dst, out.mode = mode;
    if (!scaled) return true;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(t, &scale);
    // On a target 800 wide, a picture at x 700 and 150 wide is not inside, since 150 > 100.
    const bool inside = dst.x >= 0 && dst.y >= 0 && dst.w <= target->w - dst.x && dst.h <= target->h - dst.y;
    // SDL blends a picture within the target straight from its nearest pixels.
    if (inside && scale == SDL_ScaleModeNearest) {
        out.scaled = true;
        return true;
    }
    // Otherwise it stretches the picture aside, then blends the stretched one: only the part
    // the clip leaves of it when smoothly scaling within the target, the whole of it when it
    // runs off the target's edge.
    SDL_Rect part = src, size = dst;
    const SDL_Rect clip = RectOf(op.clip.Meet(region));
    const SoftBlit::Pixels* stretched = nullptr;
    // ScaledCut is asked only for a picture inside the target; one that runs off keeps the whole
    // src and dst set above. If ScaledCut declines, stretched stays null and the op is left to
    // SDL.
    if (kept.scaled && (!inside || SoftBlit::ScaledCut(out.from, src, SoftBlit::Of(target), dst, clip, part, size)))
        stretched = kept.scaled->Find(t, out.from, part, size.w, size.h, scale);
    if (!stretched) {
        // The lock was taken above, and a false result promises the caller that none is held.
        SDL_UnlockTexture(t);
        return false;
    }
    // The pixels now come from the stretched picture, already at its final size, so scaled stays
    // false and DrawOwn copies it one to one. The texture remains locked and is released with the
    // rest of the run.
    out.from = *stretched;
    out.src = {0, 0, size.w, size.h};
    out.dst = size;
    return true;
}

// Draws in list order, as later ops blend over earlier ones. The caller must have locked the
// target if it needs locking.
void DrawOwn(const std::vector<OwnDraw>& run, SDL_Surface* target, const DisplayList::Box& region) {
    const SoftBlit::Pixels to = SoftBlit::Of(target);
    for (const OwnDraw& d : run) {
        const DisplayList::Op& op = *d.op;
        const SDL_Rect clip = RectOf(op.clip.Meet(region));
        if (op.kind == DisplayList::Op::Kind::Fill)
            SoftBlit::Fill(to, op.dst, clip, op.color);
        else if (d.scaled)
            SoftBlit::CopyScaled(d.from, d.src, to, d.dst, clip, op.color);
        else
            SoftBlit::Copy(d.from, d.src, to, d.dst.x, d.dst.y, clip, op.color, d.mode);
    }
}

}  // namespace

// Boxes that do not overlap give the zero Box rather than an inverted one: {0, 0, 10, 10} and {20,
// 0, 30, 10} would give x0 20 and x1 10.
DisplayList::Box DisplayList::Box::Meet(const Box& b) const {
    Box m{std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    return m.empty() ? Box{} : m;
}

DisplayList::Box DisplayList::Box::Join(const Box& b) const {
    // An empty box must not count, or its zero corner would drag the result to the origin.
    if (empty()) return b;
    if (b.empty()) return *this;
    return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
}

namespace {

// Whether two boxes cost less drawn as the one box around both than apart.
bool CheaperTogether(const DisplayList::Box& a, const DisplayList::Box& b) {
    return int64_t(a.Join(b).area()) <= int64_t(a.area()) + b.area() + DisplayList::Region::kBoxCost;
}

}  // namespace

// Joins the box with every one that is cheaper drawn together, and keeps the number of boxes at
// kMostBoxes or below.
void DisplayList::Region::Add(const Box& box) {
    if (box.empty()) return;
    Box b = box;
    for (size_t i = 0; i < boxes_.size();) {
        if (!CheaperTogether(boxes_[i], b)) {
            ++i;
            continue;
        }
        // The grown box may now be worth joining to one passed over already.
        b = b.Join(boxes_[i]);
        // Removes by moving the last box into the gap, so the order of boxes means nothing. Each
        // join takes one box away, so starting over from 0 still ends.
        boxes_[i] = boxes_.back();
        boxes_.pop_back();
        i = 0;
    }
    if (boxes_.size() < kMostBoxes) {
        boxes_.push_back(b);
        return;
    }
    // Too many: the box joins the one it adds least to.
    size_t best = 0;
    int64_t least = INT64_MAX;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const int64_t added = int64_t(boxes_[i].Join(b).area()) - boxes_[i].area();
        if (added < least) least = added, best = i;
    }
    b = b.Join(boxes_[best]);
    boxes_[best] = boxes_.back();
    boxes_.pop_back();
    // One box was just taken out, so there is room and this call cannot reach the crowded case
    // again. It also lets the grown box join others.
    Add(b);
}

// r must be a different region, because Add changes boxes_ while r's boxes are being walked.
void DisplayList::Region::Add(const Region& r) {
    for (const Box& b : r.boxes_) Add(b);
}

DisplayList::Box DisplayList::Region::Bounds() const {
    Box all;
    for (const Box& b : boxes_) all = all.Join(b);
    return all;
}

// True only if a single box holds all of b. A box covered by two of them jointly gives false.
bool DisplayList::Region::Contains(const Box& b) const {
    return b.empty() || std::any_of(boxes_.begin(), boxes_.end(), [&](const Box& mine) { return mine.Contains(b); });
}

// The number sits above the low bit, which says opaque: number 1 opaque is stored as 3, number 2
// not opaque as 4. Counting from 1 leaves 0 to mean untagged. The tag occupies the texture's user
// data, so nothing else may be kept there.
void DisplayList::Tag(SDL_Texture* texture, bool opaque) {
    static std::atomic<uint64_t> next{1};
    if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(uintptr_t((next++ << 1) | (opaque ? 1 : 0))));
}

uint64_t DisplayList::TagOf(SDL_Texture* texture) {
    return texture ? uint64_t(reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture))) : 0;
}

bool DisplayList::Opaque(SDL_Surface* surface) {
    if (!surface) return false;
    const SDL_PixelFormat* f = surface->format;
    // Without an alpha mask the pixels are opaque, except that palette colours may carry alpha of
    // their own, so those answer false.
    if (!f->Amask) return !f->palette;
    // Other alpha formats are not examined; false merely means the picture is blended and hides
    // nothing below it.
    if (f->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    const auto* rows = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(rows + size_t(y) * surface->pitch);
        // Anding a row keeps an alpha bit only if every pixel has it: with mask 0xFF000000, alphas
        // 0xFF and 0x80 leave 0x80, so the row is not opaque and the scan stops.
        uint32_t all = f->Amask;
        for (int x = 0; x < surface->w; ++x) all &= p[x];
        opaque = (all & f->Amask) == f->Amask;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

// Must come before recording: with no size the screen is empty and every op would be dropped.
void DisplayList::Begin(int width, int height) {
    width_ = width, height_ = height;
    ops_.clear();
    vertices_.clear();
    indices_.clear();
}

// The reference points into ops_ and holds only until the next op is added. Bounds end up inside
// the clip, and the clip inside the screen, which DrawBox and Settle rely on.
DisplayList::Op& DisplayList::Add(Op::Kind kind, const Box& clip, Box bounds) {
    Op& op = ops_.emplace_back();
    op.kind = kind;
    op.clip = clip.Meet(screen());
    op.bounds = bounds.Meet(op.clip);
    return op;
}

// op must be the last one in ops_, with all its fields set, since the key is computed from them
// here.
void DisplayList::Seal(Op& op) {
    if (op.bounds.empty()) {
        // Nothing of it shows.
        vertices_.resize(op.firstVertex);
        indices_.resize(op.firstIndex);
        ops_.pop_back();
        return;
    }
    Hash h;
    h.Mix(op.kind);
    // The tag stands for the texture, so the key changes when a picture is tagged anew even if the
    // pointer is the same. Untagged textures all count as 0.
    h.Mix(TagOf(op.texture));
    h.Mix(op.src), h.Mix(op.dst), h.Mix(op.angle), h.Mix(op.flip);
    h.Mix(op.color);
    h.Mix(op.clip);
    // The vertices themselves are hashed and not their offset, so the same batch keeps its key
    // when the batches before it grow or shrink.
    if (op.vertexCount) h.Mix(vertices_.data() + op.firstVertex, sizeof(SDL_Vertex) * op.vertexCount);
    if (op.indexCount) h.Mix(indices_.data() + op.firstIndex, sizeof(int) * op.indexCount);
    op.key = h.value;
}

void DisplayList::Fill(const SDL_Rect& r, SDL_Color c, const Box& clip) {
    Op& op = Add(Op::Kind::Fill, clip, BoxOf(r));
    op.dst = r;
    op.color = c;
    op.covers = c.a == 255;
    Seal(op);
}

void DisplayList::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, double angle, int flip,
                       SDL_Color c, const Box& clip) {
    Box bounds = BoxOf(dst);
    if (angle != 0) {
        // The turned rectangle's own bounds, and a pixel round for SDL's rounding.
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
        // Half the width and height of the box around the turned rectangle. A 100 by 20 picture
        // turned by 90 degrees has half extents of about 10 and 50.
        const double hw = (std::fabs(std::cos(a)) * dst.w + std::fabs(std::sin(a)) * dst.h) / 2;
        const double hh = (std::fabs(std::sin(a)) * dst.w + std::fabs(std::cos(a)) * dst.h) / 2;
        bounds = {int(std::floor(cx - hw)) - 2, int(std::floor(cy - hh)) - 2, int(std::ceil(cx + hw)) + 2,
                  int(std::ceil(cy + hh)) + 2};
    }
    Op& op = Add(Op::Kind::Copy, clip, bounds);
    op.texture = texture;
    op.src = src, op.dst = dst, op.angle = angle, op.flip = flip, op.color = c;
    const bool flat = angle == 0 && flip == SDL_FLIP_NONE;
    const bool atSize = flat && src.w == dst.w && src.h == dst.h;
    // A turned or mirrored copy is made whole aside, then copied at its size: cut by a clip it
    // shows the same pixels. A flat scaled copy scales only what the clip leaves of it.
    op.exact = atSize || !flat;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    // With blending off a copy overwrites whatever its alpha is. With blending on it hides what is
    // below only if the low tag bit says opaque and the tint does not fade it.
    op.covers = atSize && (mode == SDL_BLENDMODE_NONE || (mode == SDL_BLENDMODE_BLEND && (TagOf(texture) & 1) &&
                                                          c.a == 255));
    Seal(op);
}

void DisplayList::Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const Box& clip) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint p = vertices[i].position;
        // One bad coordinate drops the whole batch: NaN would upset the minimum and maximum, and
        // neither it nor infinity converts to int.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Converting a float outside int's range is undefined, so far coordinates are clamped first;
    // the bounds are cut to the screen afterwards anyway.
    auto px = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
    Op& op = Add(Op::Kind::Triangles, clip,
                 {px(std::floor(x0)) - 1, px(std::floor(y0)) - 1, px(std::ceil(x1)) + 1, px(std::ceil(y1)) + 1});
    op.texture = texture;
    op.exact = false;
    // Taken before the vertices are appended, so it marks where this batch begins.
    op.firstVertex = uint32_t(vertices_.size());
    op.vertexCount = uint32_t(vertexCount);
    op.firstIndex = uint32_t(indices_.size());
    op.indexCount = uint32_t(indexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Indices are stored unchanged, counted from the batch's own first vertex; DrawBox passes a
    // pointer to that vertex.
    indices_.insert(indices_.end(), indices, indices + indexCount);
    Seal(op);
}

// Repeats until a pass adds nothing, as growing may reach an op already passed. From {0, 0, 10,
// 10}, an inexact op at {5, 5, 50, 50} gives {0, 0, 50, 50}, which may now touch an earlier one.
// Bounds lie within the screen, so growth is limited.
DisplayList::Box DisplayList::Settle(Box region) const {
    region = region.Meet(screen());
    for (bool grew = !region.empty(); grew;) {
        grew = false;
        for (const Op& op : ops_)
            if (!op.exact && region.Meets(op.bounds) && !region.Contains(op.bounds)) {
                region = region.Join(op.bounds);
                grew = true;
            }
    }
    return region;
}

// Settles each box alone, so distant boxes stay apart, and goes round again while a box changed or
// some were joined.
DisplayList::Region DisplayList::Settle(Region region) const {
    for (;;) {
        Region settled;
        bool grew = false;
        for (const Box& b : region.boxes()) {
            const Box s = Settle(b);
            grew = grew || !(s == b);
            settled.Add(s);
        }
        // Boxes that grew or joined may meet ops they did not meet before.
        if (!grew && settled.boxes().size() == region.boxes().size()) return settled;
        region = std::move(settled);
    }
}

DisplayList::Region DisplayList::Changed(const DisplayList& before, const DisplayList& after) {
    if (before.width_ != after.width_ || before.height_ != after.height_) return Region(after.screen());
    // The ops both frames draw in the same order leave their pixels as they were; the rest
    // (new, gone or moved past others) mark what changed.
    std::unordered_map<uint64_t, std::vector<uint32_t>> where;
    where.reserve(before.ops_.size());
    for (uint32_t i = 0; i < before.ops_.size(); ++i) where[before.ops_[i].key].push_back(i);
    std::vector<char> kept(before.ops_.size(), 0);
    Region changed;
    // Matches must have rising indices. With A B C before and B A C after, B takes 1, A at 0 is
    // too early, and C takes 2; A is then marked both as unmatched and as not kept. Repeated keys
    // each use up a later entry.
    long last = -1;
    for (const Op& op : after.ops_) {
        auto it = where.find(op.key);
        bool matched = false;
        if (it != where.end()) {
            auto next = std::upper_bound(it->second.begin(), it->second.end(), last,
                                         [](long v, uint32_t e) { return v < long(e); });
            if (next != it->second.end()) {
                last = long(*next);
                kept[*next] = 1;
                matched = true;
            }
        }
        if (!matched) changed.Add(op.bounds);
    }
    for (size_t i = 0; i < before.ops_.size(); ++i)
        if (!kept[i]) changed.Add(before.ops_[i].bounds);
    // Settled against the new list, since that is the one drawn again.
    return after.Settle(changed);
}

// The region is drawn as given, without settling, so callers must pass one already settled for
// inexact ops to match a whole drawing.
void DisplayList::Draw(SDL_Renderer* renderer, SDL_Surface* target, const Region& region, SDL_Color background,
                       const Kept& kept) const {
    TurnedPictures* turned = kept.turned;
    // Turned pictures are made before anything is drawn: making one draws on a target of its own.
    if (turned)
        for (const Op& op : ops_)
            if (op.kind == Op::Kind::Copy && (op.angle != 0 || op.flip != SDL_FLIP_NONE) &&
                std::any_of(region.boxes().begin(), region.boxes().end(),
                            [&](const Box& b) { return b.Meets(op.bounds); })) {
                TurnedPictures::Made made;
                // The result is not used here: DrawBox looks the picture up again with the same
                // arguments, and falls back to SDL's own turning if it is not found.
                turned->Make(op.texture, op.src, op.dst, op.angle, op.flip, made);
            }
    for (const Box& b : region.boxes()) DrawBox(renderer, target, b, background, kept);
}

void DisplayList::DrawBox(SDL_Renderer* renderer, SDL_Surface* target, Box region, SDL_Color background,
                          const Kept& kept) const {
    TurnedPictures* turned = kept.turned;
    region = region.Meet(screen());
    if (region.empty()) return;
    // What the topmost opaque cover hides is not drawn at all.
    size_t start = 0;
    bool covered = false;
    // Searches from the top down, so the first hit hides the most. The op must cover the whole
    // box; covering part of it does not count.
    for (size_t i = ops_.size(); i-- > 0;)
        if (ops_[i].covers && ops_[i].bounds.Contains(region)) {
            start = i;
            covered = true;
            break;
        }
    // No real clip equals this, as clips inside the screen have no negative edges, so the first
    // setClip always reaches SDL.
    Box clip{-1, -1, -1, -1};
    auto setClip = [&](const Box& b) {
        if (b == clip) return;
        clip = b;
        const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        SDL_RenderSetClipRect(renderer, &r);
    };
    // A software target draws runs of fills and copies itself; what it does not draw itself
    // SDL draws in between.
    const Uint32 format = target ? target->format->format : 0;
    const bool own = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    std::vector<OwnDraw> run;
    auto drawRun = [&] {
        if (run.empty()) return;
        SDL_RenderFlush(renderer);  // what is queued lands first
        if (!SDL_MUSTLOCK(target) || SDL_LockSurface(target) == 0) {
            DrawOwn(run, target, region);
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        }
        // Textures are unlocked even if the target could not be locked, because PlanOwnDraw left
        // them locked.
        for (const OwnDraw& d : run)
            if (d.texture) SDL_UnlockTexture(d.texture);
        run.clear();
    };
    // Declared outside the block because the run keeps a pointer to it until drawRun. Its kind is
    // Fill by default.
    Op backdrop;
    if (!covered) {
        backdrop.dst = RectOf(region);
        backdrop.color = {background.r, background.g, background.b, 255};
        backdrop.clip = backdrop.bounds = region;
        if (own) {
            OwnDraw fill;
            fill.op = &backdrop;
            run.push_back(fill);
        } else {
            setClip(region);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
            SDL_RenderFillRect(renderer, &backdrop.dst);
        }
    }
    for (size_t i = start; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (!op.bounds.Meets(region)) continue;
        if (own) {
            OwnDraw d;
            if (PlanOwnDraw(op, target, region, kept, d)) {
                run.push_back(d);
                continue;
            }
            // The pending run lies beneath this op, so it has to land first. This also unlocks its
            // textures before SDL may read them.
            drawRun();
        }
        const Box cut = op.clip.Meet(region);
        switch (op.kind) {
            case Op::Kind::Fill:
                setClip(cut);
                SDL_SetRenderDrawBlendMode(renderer, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRect(renderer, &op.dst);
                break;
            case Op::Kind::Copy: {
                setClip(cut);
                SDL_Texture* t = op.texture;
                SDL_SetTextureColorMod(t, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(t, op.color.a);
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(t, &mode);
                // An opaque picture at its size is a plain copy: blending it gives the same.
                const bool plain = op.covers && mode == SDL_BLENDMODE_BLEND;
                if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                TurnedPictures::Made made;
                if (op.angle == 0 && op.flip == SDL_FLIP_NONE) {
                    SDL_RenderCopy(renderer, t, &op.src, &op.dst);
                } else if (turned && turned->Find(t, op.src, op.dst, op.angle, op.flip, made)) {
                    // The turned picture is a texture of its own and does not take the tint set on
                    // t.
                    SDL_SetTextureColorMod(made.texture, op.color.r, op.color.g, op.color.b);
                    SDL_SetTextureAlphaMod(made.texture, op.color.a);
                    SDL_RenderCopy(renderer, made.texture, nullptr, &made.at);
                } else {
                    // A null centre turns the picture about the middle of dst, the same point Copy
                    // uses for its bounds.
                    SDL_RenderCopyEx(renderer, t, &op.src, &op.dst, op.angle, nullptr, SDL_RendererFlip(op.flip));
                }
                // The texture may be used by other ops, so its blend mode and tint are put back
                // after the copy.
                if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
                break;
            }
            case Op::Kind::Triangles:
                setClip(cut);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, op.texture, vertices_.data() + op.firstVertex, int(op.vertexCount),
                                   indices_.data() + op.firstIndex, int(op.indexCount));
                break;
        }
    }
    // Whatever was gathered since the last op left to SDL, perhaps just the backdrop, is still
    // waiting here.
    drawRun();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
