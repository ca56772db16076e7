#include "engine/platform/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {

static_assert(std::endian::native == std::endian::little, "the bit writer stores its bits as they lie");

// A deflate code as it is sent: bit-reversed, with any extra bits above it.
struct Code {
    uint32_t bits = 0, count = 0;
};

uint32_t Reversed(uint32_t v, uint32_t count) {
    uint32_t r = 0;
    for (uint32_t i = 0; i < count; ++i, v >>= 1) r = r << 1 | (v & 1);
    return r;
}

// Deflate's fixed codes: literals, lengths 3..258 with their extra bits, the end of a block.
struct FixedCodes {
    Code literal[256];
    Code length[259];
    Code end;

    FixedCodes() {
        for (uint32_t i = 0; i < 256; ++i)
            literal[i] = i < 144 ? Code{Reversed(0x30 + i, 8), 8} : Code{Reversed(0x190 + i - 144, 9), 9};
        end = {Reversed(0, 7), 7};
        static const uint32_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint32_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (uint32_t n = 3, i = 0; n <= 258; ++n) {
            while (i < 28 && base[i + 1] <= n) ++i;
            const uint32_t symbol = 257 + i;
            Code c =
                symbol < 280 ? Code{Reversed(symbol - 256, 7), 7} : Code{Reversed(0xC0 + symbol - 280, 8), 8};
            c.bits |= (n - base[i]) << c.count;
            c.count += extra[i];
            length[n] = c;
        }
    }
};

const FixedCodes& Fixed() {
    static const FixedCodes codes;
    return codes;
}

// The code for a distance back, 1..32768.
Code Distance(uint32_t d) {
    static const uint32_t base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    uint32_t i = 29;
    while (base[i] > d) --i;
    const uint32_t extra = i < 4 ? 0 : i / 2 - 1;
    return {Reversed(i, 5) | (d - base[i]) << 5, 5 + extra};
}

// Bits gathered 32 at a time; the buffer needs 8 bytes to spare beyond what is written.
class BitWriter {
public:
    explicit BitWriter(uint8_t* at) : start_(at), at_(at) {}
    void Put(Code c) { Put(c.bits, c.count); }
    void Put(uint32_t bits, uint32_t count) {
        held_ |= uint64_t(bits) << count_;
        count_ += count;
        if (count_ >= 32) {
            std::memcpy(at_, &held_, 8);
            at_ += 4;
            held_ >>= 32;
            count_ -= 32;
        }
    }
    // To the next byte boundary, the rest of the byte zero.
    void Align() {
        for (; count_ > 0; count_ = count_ > 8 ? count_ - 8 : 0, held_ >>= 8) *at_++ = uint8_t(held_);
    }
    void Byte(uint8_t b) { *at_++ = b; }  // after Align
    size_t size() const { return size_t(at_ - start_); }

private:
    uint8_t* start_;
    uint8_t* at_;
    uint64_t held_ = 0;
    uint32_t count_ = 0;
};

// How many of the first `most` bytes at `a` and `b` are the same.
size_t Matching(const uint8_t* a, const uint8_t* b, size_t most) {
    size_t n = 0;
    for (; n + 8 <= most; n += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + size_t(std::countr_zero(x ^ y) / 8);
    }
    while (n < most && a[n] == b[n]) ++n;
    return n;
}

#ifdef __EMSCRIPTEN__
constexpr int kMostBands = 1;  // the page has no threads to lend
#else
constexpr int kMostBands = 4;
#endif

// One band of rows as deflate blocks, and their sum. Kept from picture to picture: fresh
// memory would be handed over by the kernel page by page at every shot.
struct Band {
    std::unique_ptr<uint8_t[]> out;  // left uninitialised: pages never written cost nothing
    size_t capacity = 0, size = 0;
    uLong adler = 0;  // of the band's rows, each behind its filter byte
    size_t rawBytes = 0;

    // Every band but the last ends on a byte boundary without ending the stream, so the
    // bands join into one.
    void Encode(const uint8_t* rgb, size_t stride, int from, int to, bool last) {
        // A literal takes 9 bits at most, and a repeat fewer for each of its bytes.
        const size_t most = (stride + 1) * size_t(to - from) * 9 / 8 + 64;
        if (capacity < most) {
            out.reset(new uint8_t[most]);
            capacity = most;
        }
        const FixedCodes& codes = Fixed();
        const Code left = Distance(3), up = Distance(uint32_t(stride + 1));
        const bool upInReach = stride + 1 <= 32768;
        static const uint8_t kUnfiltered = 0;  // the repeats are found in the pixels as they are
        adler = adler32(0, nullptr, 0);
        rawBytes = (stride + 1) * size_t(to - from);
        BitWriter bits(out.get());
        bits.Put(last ? 1 : 0, 1);
        bits.Put(1, 2);  // fixed codes
        for (int y = from; y < to; ++y) {
            const uint8_t* row = rgb + stride * size_t(y);
            const uint8_t* above = y > 0 && upInReach ? row - stride : nullptr;
            adler = adler32(adler32(adler, &kUnfiltered, 1), row, uInt(stride));
            bits.Put(codes.literal[kUnfiltered]);
            for (size_t x = 0; x < stride;) {
                const size_t reach = std::min<size_t>(258, stride - x);
                const size_t l = x >= 3 ? Matching(row + x, row + x - 3, reach) : 0;
                const size_t u = above ? Matching(row + x, above + x, reach) : 0;
                const size_t n = std::max(l, u);
                if (n >= 3) {
                    bits.Put(codes.length[n]);
                    bits.Put(l >= u ? left : up);
                    x += n;
                } else {
                    bits.Put(codes.literal[row[x++]]);
                }
            }
        }
        bits.Put(codes.end);
        if (!last) {
            bits.Put(0, 3);  // an empty stored block, as a sync flush ends
            bits.Align();
            for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) bits.Byte(b);
        }
        bits.Align();
        size = bits.size();
    }
};

Band* Bands() {
    static Band bands[kMostBands];
    return bands;
}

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

}  // namespace

bool PngWriter::Encode(const uint8_t* rgb, int w, int h, std::vector<uint8_t>& out, std::string& why) {
    if (!rgb || w <= 0 || h <= 0) {
        why = Str("the picture is empty or malformed (", w, " x ", h, ")");
        return false;
    }
    const size_t stride = size_t(w) * 3;
    const int bands = h >= 64 ? std::clamp(int(std::thread::hardware_concurrency()), 1, kMostBands) : 1;
    Band* band = Bands();
    auto run = [&](int i) {
        band[i].Encode(rgb, stride, int(int64_t(h) * i / bands), int(int64_t(h) * (i + 1) / bands),
                       i == bands - 1);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i) helpers.emplace_back(run, i);
    run(0);
    for (auto& helper : helpers) helper.join();

    size_t packed = 0;
    uLong adler = adler32(0, nullptr, 0);
    for (int i = 0; i < bands; ++i) {
        packed += band[i].size;
        adler = adler32_combine(adler, band[i].adler, z_off_t(band[i].rawBytes));
    }
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    const uint8_t header[13] = {uint8_t(w >> 24),
                                uint8_t(w >> 16),
                                uint8_t(w >> 8),
                                uint8_t(w),
                                uint8_t(h >> 24),
                                uint8_t(h >> 16),
                                uint8_t(h >> 8),
                                uint8_t(h),
                                8,
                                2,
                                0,
                                0,
                                0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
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
        out.insert(out.end(), band[i].out.get(), band[i].out.get() + band[i].size);
    PutU32(out, uint32_t(adler));
    PutU32(out, uint32_t(crc32(crc32(0, nullptr, 0), out.data() + at, uInt(out.size() - at))));
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace engine
