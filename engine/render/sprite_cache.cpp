#include "engine/render/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/display_list.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/soft_blit.h"
#include "engine/render/sprite_info.h"
#include "engine/render/svg_raster.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kLargest = 4096;
constexpr size_t kMaxEntries = 512;
constexpr size_t kMaxBytes = size_t(256) << 20;
// Frames a size on the move must hold before it is rasterised at its own size.
constexpr long kHoldStill = 6;
// An upload not drawn for this many frames is let go: its texture may be gone.
constexpr long kUploadFrames = 120;

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

struct SpriteCache::State {
    struct Picture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        long used = 0;
        int version = 0;  // uploads only
    };
    using Key = std::tuple<std::string, int, int>;  // file, width, height; 0 x 0 at its own size
    SDL_Renderer* renderer = nullptr;
    std::map<Key, Picture> files;
    struct Ask {
        long frame = -2;  // the frame an SVG was last asked for at a size
        long since = 0;   // the first of the frames running it has been asked for at it
    };
    std::map<Key, Ask> asked;
    std::map<uint64_t, Picture> uploads;        // by texture serial
    std::map<std::string, std::string> fileOf;  // sprite path -> file ("" when none)
    std::set<std::string> reported;
    size_t bytes = 0;
    long frame = 1;
    bool followMotion = false;
    long rasterised = 0;

    void Drop(Picture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        bytes -= std::min(bytes, p.bytes);
        p = {};
    }

    void ReportOnce(const std::string& path, const std::string& message) {
        if (reported.insert(path).second) Log::Error(message);
    }

    // A picture as the target takes it, and whether it is opaque: an opaque one (a backdrop)
    // in the target's channel order copies as a block; one with see-through pixels keeps its
    // own, which SDL blends as it always did.
    struct Ready {
        SDL_Surface* owned = nullptr;
        RasterDiskCache::Picture kept;  // or the disk's, as it was made before
        bool opaque = false;

        Ready() = default;
        Ready(Ready&& o) noexcept : owned(std::exchange(o.owned, nullptr)), kept(std::move(o.kept)), opaque(o.opaque) {}
        Ready& operator=(Ready&& o) noexcept {
            std::swap(owned, o.owned);
            kept = std::move(o.kept);
            opaque = o.opaque;
            return *this;
        }
        ~Ready() {
            if (owned) SDL_FreeSurface(owned);
        }
        SDL_Surface* surface() const { return owned ? owned : kept.surface(); }
        explicit operator bool() const { return surface() != nullptr; }
    };

    static Ready ForTarget(SDL_Surface* surface) {
        Ready ready;
        ready.owned = surface;
        if (!surface) return ready;
        ready.opaque = DisplayList::Opaque(surface);
        if (ready.opaque && surface->format->BytesPerPixel == 4 && surface->format->Amask &&
            surface->format->format != SDL_PIXELFORMAT_ARGB8888)
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
                SDL_FreeSurface(surface);
                ready.owned = argb;
            }
        return ready;
    }

    static Ready FromDisk(RasterDiskCache::Picture picture) {
        Ready ready;
        ready.opaque = picture.opaque();
        ready.kept = std::move(picture);
        return ready;
    }

    // A rasterised picture made ready, and kept on disk under the key when there is one.
    static Ready Finish(SDL_Surface* made, const RasterDiskCache::Key* key) {
        Ready ready = ForTarget(made);
        if (ready && key) RasterDiskCache::Store(*key, ready.surface(), ready.opaque);
        return ready;
    }

    SDL_Texture* Make(const Ready& ready, size_t& outBytes) {
        SDL_Surface* surface = ready.surface();
        SDL_Texture* t = SoftBlit::MakeTexture(renderer, surface);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        DisplayList::Tag(t, ready.opaque);
        outBytes = size_t(surface->w) * surface->h * 4;
        return t;
    }

    Picture* Find(const std::string& file, int w, int h) {
        auto it = files.find({file, w, h});
        return it == files.end() || !it->second.texture ? nullptr : &it->second;
    }

    bool HasAny(const std::string& file) {
        auto it = files.lower_bound({file, 0, 0});
        return it != files.end() && std::get<0>(it->first) == file;
    }

    // The least picture of the file that covers w x h.
    Picture* SmallestCovering(const std::string& file, int w, int h) {
        Picture* best = nullptr;
        long bestArea = 0;
        for (auto it = files.lower_bound({file, 0, 0}); it != files.end() && std::get<0>(it->first) == file; ++it) {
            const auto& [f, pw, ph] = it->first;
            const long area = long(pw) * ph;
            if (it->second.texture && pw >= w && ph >= h && (!best || area < bestArea)) {
                best = &it->second;
                bestArea = area;
            }
        }
        return best;
    }

    // The size to rasterise the SVG at to cover w x h with its own shape; read on the main
    // thread (the native sizes are cached).
    static void RasterSize(const Sprite& sprite, int w, int h, int& rw, int& rh) {
        rw = w, rh = h;
        Vec2 native;
        if (SpriteInfo::NativeSize(sprite, native) && native.x > 0 && native.y > 0) {
            const float scale = std::max(w / native.x, h / native.y);
            rw = std::max(1, int(std::ceil(native.x * scale - 0.01f)));
            rh = std::max(1, int(std::ceil(native.y * scale - 0.01f)));
        }
    }

    // The key the picture is kept on disk by; false when it is not kept (the cache is off, or
    // the file cannot be read and the rasteriser will say why).
    static bool KeyFor(const SvgRaster& raster, int w, int h, int rw, int rh, RasterDiskCache::Key& key) {
        if (!RasterDiskCache::enabled() || raster.bytes().empty()) return false;
        key = RasterDiskCache::KeyOf(raster.bytes(), rw, rh, w, h);
        return true;
    }

    // The SVG at exactly w x h (rasterised at rw x rh, its own shape), as made before when
    // the disk has it.
    static Ready RasteriseSvg(const std::string& file, int w, int h, int rw, int rh) {
        SvgRaster raster(file, rw, rh);
        RasterDiskCache::Key key;
        const bool kept = KeyFor(raster, w, h, rw, rh, key);
        if (kept)
            if (RasterDiskCache::Picture made = RasterDiskCache::Load(key)) return FromDisk(std::move(made));
        raster.MakeAll(Threads());
        return Finish(raster.Take(w, h), kept ? &key : nullptr);
    }

    static int Threads() { return int(std::max(1u, std::min(std::thread::hardware_concurrency(), 8u))); }

    static Ready RasteriseSvg(const Sprite& sprite, const std::string& file, int w, int h) {
        int rw = 0, rh = 0;
        RasterSize(sprite, w, h, rw, rh);
        return RasteriseSvg(file, w, h, rw, rh);
    }

    void Keep(Picture& pic, const Ready& ready) {
        pic.used = frame;
        pic.texture = Make(ready, pic.bytes);
        bytes += pic.bytes;
        ++rasterised;
    }

    // The file at w x h (0 x 0: a picture file at its own size), read once.
    SDL_Texture* Get(const Sprite& sprite, const std::string& file, int w, int h) {
        auto [it, added] = files.try_emplace({file, w, h});
        Picture& pic = it->second;
        pic.used = frame;
        if (!added) return pic.texture;
        const Ready ready = w == 0 ? ForTarget(IMG_Load(file.c_str())) : RasteriseSvg(sprite, file, w, h);
        if (!ready) {
            ReportOnce(sprite.path(), Str("sprite ", sprite.path(), ": cannot read ", file, ": ", IMG_GetError()));
            return nullptr;  // the empty entry stays, so the file is not read again every frame
        }
        Keep(pic, ready);
        return pic.texture;
    }

    const std::string* FileFor(const Sprite& sprite) {
        auto [where, fresh] = fileOf.try_emplace(sprite.path());
        if (fresh) where->second = SpriteInfo::FileOf(sprite);
        if (where->second.empty()) {
            ReportOnce(sprite.path(), Str("sprite not found: ", sprite.path()));
            return nullptr;
        }
        return &where->second;
    }
};

SpriteCache::SpriteCache() : s_(std::make_unique<State>()) {}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Bind(SDL_Renderer* renderer) {
    Clear();
    s_->renderer = renderer;
}

void SpriteCache::Clear() {
    for (auto& [k, p] : s_->files) s_->Drop(p);
    for (auto& [k, p] : s_->uploads) s_->Drop(p);
    s_->files.clear();
    s_->asked.clear();
    s_->uploads.clear();
    s_->fileOf.clear();
    s_->reported.clear();
    s_->bytes = 0;
}

int SpriteCache::Bucket(float pixels) {
    if (!(pixels > 16)) return 16;
    const int n = int(std::ceil(std::min(pixels, float(kLargest))));
    int p = 16;
    while (p < n) p <<= 1;
    const int step = p / 8;
    return std::min((n + step - 1) / step * step, kLargest);
}

size_t SpriteCache::entries() const {
    return s_->files.size() + s_->uploads.size();
}

SDL_Texture* SpriteCache::File(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    State& s = *s_;
    if (!s.renderer) return nullptr;
    const std::string* found = s.FileFor(sprite);
    if (!found) return nullptr;
    const std::string& file = *found;
    if (!EndsWith(file, ".svg")) return s.Get(sprite, file, 0, 0);  // drawn from its own pixels at any size
    const int w = std::clamp(int(std::lround(pixelWidth)), 1, kLargest);
    const int h = std::clamp(int(std::lround(pixelHeight)), 1, kLargest);
    if (State::Picture* exact = s.Find(file, w, h)) {
        exact->used = s.frame;
        return exact->texture;
    }
    // Asked at this size for a few frames running, or the first of its file: it stays at
    // the size, so it gets a picture of its own. A slow squash passes through sizes a frame
    // or two each, and is drawn from a picture it has.
    State::Ask& asked = s.asked[{file, w, h}];
    if (asked.frame != s.frame) {
        if (asked.frame != s.frame - 1) asked.since = s.frame;
        asked.frame = s.frame;
    }
    const bool settled = !s.followMotion || s.frame - asked.since >= kHoldStill || !s.HasAny(file);
    if (settled) return s.Get(sprite, file, w, h);
    // A size on the move: a picture at least as big, scaled down, else one a bucket up.
    if (State::Picture* bigger = s.SmallestCovering(file, w, h)) {
        bigger->used = s.frame;
        return bigger->texture;
    }
    const float up = float(Bucket(float(std::max(w, h)))) / float(std::max(w, h));
    return s.Get(sprite, file, std::min(kLargest, int(std::ceil(w * up))), std::min(kLargest, int(std::ceil(h * up))));
}

bool SpriteCache::Warm(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    State& s = *s_;
    if (!s.renderer || pixelWidth < 1 || pixelHeight < 1) return false;
    const std::string* file = s.FileFor(sprite);
    if (!file || !EndsWith(*file, ".svg")) return false;
    const int w = std::min(pixelWidth, kLargest), h = std::min(pixelHeight, kLargest);
    if (s.Find(*file, w, h)) return false;
    return s.Get(sprite, *file, w, h) != nullptr;
}

int SpriteCache::Prepare(const std::vector<Wanted>& wanted) {
    State& s = *s_;
    if (!s.renderer) return 0;
    struct Job {
        std::string file;
        int w, h, rw, rh;
        std::unique_ptr<SvgRaster> raster;
        RasterDiskCache::Key key;
        bool keep = false;
        State::Ready ready;  // from the disk, or once made
    };
    std::vector<Job> jobs;
    std::set<State::Key> seen;
    for (const Wanted& want : wanted) {
        const std::string* file = s.FileFor(want.sprite);
        if (!file || !EndsWith(*file, ".svg")) continue;
        const int w = std::clamp(int(std::lround(want.width)), 1, kLargest);
        const int h = std::clamp(int(std::lround(want.height)), 1, kLargest);
        if (s.files.count({*file, w, h}) || !seen.insert({*file, w, h}).second) continue;
        Job job{*file, w, h, 0, 0, nullptr, {}, false, {}};
        State::RasterSize(want.sprite, w, h, job.rw, job.rh);
        job.raster = std::make_unique<SvgRaster>(job.file, job.rw, job.rh);
        job.keep = State::KeyFor(*job.raster, w, h, job.rw, job.rh, job.key);
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return 0;
    const int threads = State::Threads();
    // What was made before comes from the disk, read and checked side by side too.
    std::vector<RasterDiskCache::Key> keys;
    std::vector<Job*> kept;
    for (Job& job : jobs)
        if (job.keep) keys.push_back(job.key), kept.push_back(&job);
    std::vector<RasterDiskCache::Picture> found = RasterDiskCache::LoadAll(keys, threads);
    for (size_t i = 0; i < kept.size(); ++i) kept[i]->ready = State::FromDisk(std::move(found[i]));
    // A big picture (a backdrop) is cut into bands, so it is not the one all wait for.
    struct Task {
        size_t job;
        int band;
        long pixels;
    };
    std::vector<Task> tasks;
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (jobs[j].ready) continue;
        const int bands = jobs[j].raster->Plan();
        for (int b = 0; b < bands; ++b) tasks.push_back({j, b, long(jobs[j].rw) * jobs[j].rh / bands});
    }
    // The biggest first, so the last to finish is a small one.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.pixels > b.pixels; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < tasks.size();) jobs[tasks[i].job].raster->Make(tasks[i].band);
    };
    std::vector<std::thread> helpers;
    for (size_t i = 0; i + 1 < std::min(tasks.size(), size_t(threads)); ++i) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
    int made = 0;
    // Textures are made on this thread; a file that failed is left to the draw, which says why.
    for (Job& job : jobs) {
        if (!job.ready) job.ready = State::Finish(job.raster->Take(job.w, job.h), job.keep ? &job.key : nullptr);
        if (!job.ready) continue;
        s.Keep(s.files[{job.file, job.w, job.h}], job.ready);
        ++made;
    }
    return made;
}

void SpriteCache::SetFollowMotion(bool follow) {
    s_->followMotion = follow;
}

long SpriteCache::rasterised() const {
    return s_->rasterised;
}

SDL_Texture* SpriteCache::Upload(const Texture& texture) {
    State& s = *s_;
    if (!s.renderer || texture.width() <= 0 || texture.height() <= 0) return nullptr;
    auto [it, added] = s.uploads.try_emplace(texture.serial());
    State::Picture& pic = it->second;
    pic.used = s.frame;
    if (!added && pic.texture && pic.version == texture.version) return pic.texture;
    if (!pic.texture) {
        pic.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                        texture.width(), texture.height());
        if (!pic.texture) {
            Log::Error(Str("cannot upload a ", texture.width(), " x ", texture.height(),
                           " picture: ", SDL_GetError()));
            s.uploads.erase(it);
            return nullptr;
        }
        pic.bytes = size_t(texture.width()) * texture.height() * 4;
        s.bytes += pic.bytes;
    }
    SDL_UpdateTexture(pic.texture, nullptr, texture.rgb().data(), texture.width() * 3);
    DisplayList::Tag(pic.texture, true);
    pic.version = texture.version;
    return pic.texture;
}

void SpriteCache::EndFrame() {
    State& s = *s_;
    for (auto it = s.uploads.begin(); it != s.uploads.end();) {
        if (s.frame - it->second.used > kUploadFrames) {
            s.Drop(it->second);
            it = s.uploads.erase(it);
        } else {
            ++it;
        }
    }
    // Least recently drawn files go first; this frame's stay even over the bounds.
    while (s.files.size() > kMaxEntries || s.bytes > kMaxBytes) {
        auto oldest = std::min_element(s.files.begin(), s.files.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        if (oldest == s.files.end() || oldest->second.used == s.frame) break;
        s.Drop(oldest->second);
        s.files.erase(oldest);
    }
    std::erase_if(s.asked, [&](const auto& a) { return a.second.frame < s.frame - 1; });
    ++s.frame;
}

}  // namespace engine
