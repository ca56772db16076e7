#include "engine/platform/capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/png_writer.h"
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

namespace {

enum class Format { Png, Jpeg };

// The PNG file's bytes in `out`, which keeps its memory for the next picture.
bool EncodePng(const Texture& t, std::vector<uint8_t>& out, std::string& why) {
    if (t.width() <= 0 || t.height() <= 0 || t.rgb().size() != size_t(t.width()) * t.height() * 3) {
        why = Str("the picture is empty or malformed (", t.width(), " x ", t.height(), ")");
        return false;
    }
    return PngWriter::Encode(t.rgb().data(), t.width(), t.height(), out, why);
}

// Kept from shot to shot, as the writer's own memory is.
std::vector<uint8_t>& PngFile() {
    static std::vector<uint8_t> file;
    return file;
}

// The JPEG file's bytes; empty, with the reason in `why`, when it cannot be encoded.
std::vector<uint8_t> JpegBytes(const Texture& t, int quality, std::string& why) {
    InitCodecs();
    std::vector<uint8_t> bytes;
    SDL_Surface* s = Wrap(t, why);
    if (!s) return bytes;
    SDL_RWops* rw = VectorWriter(bytes);
    if (!rw || IMG_SaveJPG_RW(s, rw, 1, std::clamp(quality, 1, 100)) != 0) {
        why = Str("cannot encode the picture: ", IMG_GetError());
        bytes.clear();
    }
    SDL_FreeSurface(s);
    return bytes;
}

// Encoded in memory first: SDL's own file writing does not report a full disk, so a picture
// that never reached the disk would count as written.
bool WritePicture(const Texture& t, const std::string& path, Format format, int quality, std::string& why) {
    std::vector<uint8_t> jpeg;
    std::vector<uint8_t>& bytes = format == Format::Png ? PngFile() : jpeg;
    if (format == Format::Png ? !EncodePng(t, bytes, why) : (jpeg = JpegBytes(t, quality, why)).empty()) {
        why = Str("cannot write ", path, ": ", why);
        return false;
    }
    std::string error;
    const bool ok = WriteFileWhole(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    if (!ok) why = error;
    return ok;
}

}  // namespace

bool Capture::WritePng(const Texture& t, const std::string& path, std::string& why) {
    return WritePicture(t, path, Format::Png, 0, why);
}

bool Capture::WriteJpeg(const Texture& t, const std::string& path, int quality, std::string& why) {
    return WritePicture(t, path, Format::Jpeg, quality, why);
}

std::vector<uint8_t> Capture::EncodeJpeg(const Texture& t, int quality) {
    std::string why;
    std::vector<uint8_t> bytes = JpegBytes(t, quality, why);
    if (bytes.empty()) Log::Error(Str("JPEG encoding: ", why));
    return bytes;
}

}  // namespace engine
