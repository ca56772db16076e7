#include "engine/platform/capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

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
// side: five to ten times faster than libpng's defaults for the flat colours of the game, at
// about the same size, and still a lossless PNG.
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

#ifdef __EMSCRIPTEN__
constexpr int kMostBands = 1;  // the page has no threads to lend
#else
constexpr int kMostBands = 4;
#endif

// One band's deflater and what it made, kept from shot to shot: fresh ones would be fresh
// memory for the kernel to hand over page by page at every shot.
struct Band {
    z_stream z{};
    bool ready = false;
    std::unique_ptr<uint8_t[]> out;  // left uninitialised: pages never written cost nothing
    size_t capacity = 0;
    uLong adler = 0;  // of the band's filtered rows
    size_t rawBytes = 0;
    bool ok = false;

    Band() = default;
    Band(const Band&) = delete;
    ~Band() {
        if (ready) deflateEnd(&z);
    }

    bool Start(size_t bytes) {
        if (!ready) {
            if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
            ready = true;
        } else if (deflateReset(&z) != Z_OK) {
            return false;
        }
        Reserve(deflateBound(&z, uLong(bytes)) + 64);
        z.next_out = out.get();
        z.avail_out = uInt(capacity);
        adler = adler32(0, nullptr, 0);
        rawBytes = 0;
        return true;
    }
    void Reserve(size_t bytes) {
        if (bytes <= capacity) return;
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[bytes]);
        const size_t made = size();
        if (made) std::memcpy(bigger.get(), out.get(), made);
        out = std::move(bigger);
        capacity = bytes;
        z.next_out = out.get() + made;
        z.avail_out = uInt(capacity - made);
    }
    size_t size() const { return out ? size_t(z.next_out - out.get()) : 0; }

    // Deflates `bytes` of filtered rows; `flush` ends the band.
    bool Put(const uint8_t* data, size_t bytes, int flush) {
        if (bytes) adler = adler32(adler, data, uInt(bytes));  // a null buffer would start the sum anew
        rawBytes += bytes;
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = uInt(bytes);
        for (;;) {
            if (z.avail_out == 0) Reserve(capacity * 2);
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_END) return true;
            if (r != Z_OK && r != Z_BUF_ERROR) return false;
            // Done once the input is in and, for a flush, the output had room to spare.
            if (z.avail_in == 0 && (flush == Z_NO_FLUSH || z.avail_out > 0)) return flush != Z_FINISH;
        }
    }

    // The rows from..to of the picture, each behind its filter byte; every band but the
    // last ends on a byte boundary without closing the stream, so the bands join into one.
    void Deflate(const uint8_t* rgb, size_t stride, int from, int to, bool last) {
        // Unfiltered: the fastest level packs the game's flat colours as well without.
        static const uint8_t kUnfiltered = 0;
        ok = Start((stride + 1) * size_t(to - from));
        for (int y = from; ok && y < to; ++y)
            ok = Put(&kUnfiltered, 1, Z_NO_FLUSH) && Put(rgb + stride * size_t(y), stride, Z_NO_FLUSH);
        ok = ok && Put(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH);
    }
};

struct PngScratch {
    Band bands[kMostBands];
    std::vector<uint8_t> file;
};

PngScratch& Scratch() {
    static PngScratch scratch;
    return scratch;
}

// The PNG file's bytes in `out`, which keeps its memory for the next picture.
bool EncodePng(const Texture& t, std::vector<uint8_t>& out, std::string& why) {
    const int w = t.width(), h = t.height();
    if (w <= 0 || h <= 0 || t.rgb().size() != size_t(w) * h * 3) {
        why = Str("the picture is empty or malformed (", w, " x ", h, ")");
        return false;
    }
    const size_t stride = size_t(w) * 3;
    const int bands = h >= 64 ? std::clamp(int(std::thread::hardware_concurrency()), 1, kMostBands) : 1;
    Band* band = Scratch().bands;
    auto run = [&](int i) {
        band[i].Deflate(t.rgb().data(), stride, int(int64_t(h) * i / bands),
                        int(int64_t(h) * (i + 1) / bands), i == bands - 1);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i) helpers.emplace_back(run, i);
    run(0);
    for (auto& helper : helpers) helper.join();

    size_t packed = 0;
    uLong adler = adler32(0, nullptr, 0);
    for (int i = 0; i < bands; ++i) {
        if (!band[i].ok) {
            why = "cannot compress the picture";
            return false;
        }
        packed += band[i].size();
        adler = adler32_combine(adler, band[i].adler, z_off_t(band[i].rawBytes));
    }
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    const uint8_t header[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                                uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                                8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
    const size_t idat = 2 + packed + 4;
    out.clear();
    out.reserve(sizeof kSignature + 25 + 12 + idat + 12);
    out.insert(out.end(), kSignature, kSignature + 8);
    PutChunk(out, "IHDR", header, sizeof header);
    // The IDAT chunk assembled in place: a zlib header, the bands, the sum of the rows.
    PutU32(out, uint32_t(idat));
    const size_t at = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});  // zlib: deflate, 32K window, fastest
    for (int i = 0; i < bands; ++i)
        out.insert(out.end(), band[i].out.get(), band[i].out.get() + band[i].size());
    PutU32(out, uint32_t(adler));
    PutU32(out, uint32_t(crc32(crc32(0, nullptr, 0), out.data() + at, uInt(out.size() - at))));
    PutChunk(out, "IEND", nullptr, 0);
    return true;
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
    std::vector<uint8_t>& bytes = format == Format::Png ? Scratch().file : jpeg;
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
