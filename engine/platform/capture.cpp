#include "engine/platform/capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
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

// PNG written by hand at zlib's fastest level, rows unfiltered, in bands deflated side by
// side: five to ten times faster than libpng's defaults for the
// flat colours of the game, at about the same size, and still a lossless PNG.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutU32(out, uint32_t(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutU32(out, uint32_t(crc32(crc32(0, nullptr, 0), out.data() + at, uInt(size + 4))));
}

// One band of filtered rows as raw deflate; every band but the last ends on a byte
// boundary without closing the stream, so the bands join into one.
bool DeflateBand(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, uLong(size)) + 16);
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return last ? r == Z_STREAM_END : r == Z_OK;
}

std::vector<uint8_t> EncodePng(const Texture& t, std::string& why) {
    const int w = t.width(), h = t.height();
    if (w <= 0 || h <= 0 || t.rgb().size() != size_t(w) * h * 3) {
        why = Str("the picture is empty or malformed (", w, " x ", h, ")");
        return {};
    }
    const size_t stride = size_t(w) * 3, line = stride + 1;
    std::vector<uint8_t> raw(line * h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = raw.data() + line * y;
        const uint8_t* src = t.rgb().data() + stride * y;
        row[0] = 0;  // unfiltered: the fastest level packs the game's flat colours as well without
        std::memcpy(row + 1, src, stride);
    }
#ifdef __EMSCRIPTEN__
    const int bands = 1;  // the page has no threads to lend
#else
    const int bands = h >= 64 ? std::clamp(int(std::thread::hardware_concurrency()), 1, 4) : 1;
#endif
    std::vector<std::vector<uint8_t>> packed(bands);
    std::vector<char> ok(bands, 0);
    auto band = [&](int i) {
        const size_t from = line * (size_t(h) * i / bands), to = line * (size_t(h) * (i + 1) / bands);
        ok[i] = DeflateBand(raw.data() + from, to - from, i == bands - 1, packed[i]);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i) helpers.emplace_back(band, i);
    band(0);
    for (auto& helper : helpers) helper.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        why = "cannot compress the picture";
        return {};
    }
    std::vector<uint8_t> idat{0x78, 0x01};  // zlib: deflate, 32K window, fastest
    for (const auto& p : packed) idat.insert(idat.end(), p.begin(), p.end());
    PutU32(idat, uint32_t(adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()))));
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    const uint8_t header[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                                uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                                8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header, sizeof header);
    PutChunk(out, "IDAT", idat.data(), idat.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

// The picture's file bytes; empty, with the reason in `why`, when it cannot be encoded.
std::vector<uint8_t> Encode(const Texture& t, Format format, int quality, std::string& why) {
    if (format == Format::Png) {
        std::vector<uint8_t> png = EncodePng(t, why);
        if (png.empty() && why.empty()) why = "cannot encode the picture";
        return png;
    }
    InitCodecs();
    std::vector<uint8_t> bytes;
    SDL_Surface* s = Wrap(t, why);
    if (!s) return bytes;
    SDL_RWops* rw = VectorWriter(bytes);
    const int failed = !rw                     ? -1
                       : format == Format::Png ? IMG_SavePNG_RW(s, rw, 1)
                                               : IMG_SaveJPG_RW(s, rw, 1, std::clamp(quality, 1, 100));
    if (failed != 0) {
        why = Str("cannot encode the picture: ", IMG_GetError());
        bytes.clear();
    }
    SDL_FreeSurface(s);
    return bytes;
}

// Encoded in memory first: SDL's own file writing does not report a full disk, so a picture
// that never reached the disk would count as written.
bool WritePicture(const Texture& t, const std::string& path, Format format, int quality, std::string& why) {
    std::vector<uint8_t> bytes = Encode(t, format, quality, why);
    if (bytes.empty()) {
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
    std::vector<uint8_t> bytes = Encode(t, Format::Jpeg, quality, why);
    if (bytes.empty()) Log::Error(Str("JPEG encoding: ", why));
    return bytes;
}

}  // namespace engine
