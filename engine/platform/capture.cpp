#include "engine/platform/capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
// A plain picture in memory: the one thing of the render room this room reads.
#include "engine/render/texture.h"

namespace engine {

namespace {

struct Installed {
    std::function<std::shared_ptr<Texture>()> source;
    std::function<void()> requester;
};

Installed& I() {
    static Installed installed;
    return installed;
}

// A surface over the texture's own pixels; valid while the texture is.
SDL_Surface* Wrap(const Texture& t, std::string& why) {
    if (t.width() <= 0 || t.height() <= 0 || t.rgb().size() != size_t(t.width()) * t.height() * 3) {
        why = Str("the picture is empty or malformed (", t.width(), " x ", t.height(), ")");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.rgb().data()), t.width(),
                                                        t.height(), 24, t.width() * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) why = Str("no surface for the picture: ", SDL_GetError());
    return s;
}

void InitCodecs() {
    static const bool once = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)once;
}

// An SDL stream that appends to a byte vector, so an encoder can write to memory of any size.
struct Sink {
    std::vector<uint8_t>* bytes;
    Sint64 at = 0;
};

Sink& SinkOf(SDL_RWops* c) {
    return *static_cast<Sink*>(c->hidden.unknown.data1);
}

SDL_RWops* VectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Sink{&out};
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(SinkOf(c).bytes->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        Sink& k = SinkOf(c);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? k.at
                                                    : Sint64(k.bytes->size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        return k.at = base + offset;
    };
    rw->read = [](SDL_RWops* c, void* ptr, size_t size, size_t n) -> size_t {
        Sink& k = SinkOf(c);
        if (size == 0 || k.at >= Sint64(k.bytes->size())) return 0;
        const size_t count = std::min(n, (k.bytes->size() - size_t(k.at)) / size);
        std::memcpy(ptr, k.bytes->data() + k.at, count * size);
        k.at += Sint64(count * size);
        return count;
    };
    rw->write = [](SDL_RWops* c, const void* ptr, size_t size, size_t n) -> size_t {
        Sink& k = SinkOf(c);
        const size_t bytes = size * n;
        if (size_t(k.at) + bytes > k.bytes->size()) k.bytes->resize(size_t(k.at) + bytes);
        std::memcpy(k.bytes->data() + k.at, ptr, bytes);
        k.at += Sint64(bytes);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        delete &SinkOf(c);
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

void Capture::SetFrameSource(std::function<std::shared_ptr<Texture>()> source) {
    I().source = std::move(source);
}

void Capture::SetFrameRequester(std::function<void()> requester) {
    I().requester = std::move(requester);
}

std::shared_ptr<Texture> Capture::ReadScreen() {
    std::shared_ptr<Texture> frame = I().source ? I().source() : nullptr;
    if (!frame) Log::Error("screen capture: no frame to read, the renderer is not running");
    return frame;
}

void Capture::RequestFrame() {
    if (I().requester) I().requester();
}

bool Capture::WritePng(const Texture& t, const std::string& path, std::string& why) {
    InitCodecs();
    SDL_Surface* s = Wrap(t, why);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) why = Str("cannot write ", path, ": ", IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Capture::WriteJpeg(const Texture& t, const std::string& path, int quality, std::string& why) {
    InitCodecs();
    SDL_Surface* s = Wrap(t, why);
    if (!s) return false;
    const bool ok = IMG_SaveJPG(s, path.c_str(), std::clamp(quality, 1, 100)) == 0;
    if (!ok) why = Str("cannot write ", path, ": ", IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::vector<uint8_t> Capture::EncodeJpeg(const Texture& t, int quality) {
    InitCodecs();
    std::vector<uint8_t> bytes;
    std::string why;
    SDL_Surface* s = Wrap(t, why);
    if (!s) {
        Log::Error(Str("JPEG encoding: ", why));
        return {};
    }
    SDL_RWops* rw = VectorWriter(bytes);
    if (!rw || IMG_SaveJPG_RW(s, rw, 1, std::clamp(quality, 1, 100)) != 0) {
        Log::Error(Str("JPEG encoding failed: ", IMG_GetError()));
        bytes.clear();
    }
    SDL_FreeSurface(s);
    return bytes;
}

}  // namespace engine
