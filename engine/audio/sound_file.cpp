/*
 * Works out playing time from container data without decoding sound. ReadLength loads the file and
 * picks a parser by its first bytes: RIFF with WAVE goes to WavLength, anything else to OggLength,
 * whose error covers both kinds. Success with 0 seconds is possible and means the length is
 * unknown.
 */
#include "engine/audio/sound_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian, with no bounds check: callers make sure the bytes exist. The same holds for U32
// and I64.
uint32_t U16(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
uint32_t U32(const Bytes& b, size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}
int64_t I64(const Bytes& b, size_t at) {
    return static_cast<int64_t>(U32(b, at) | (uint64_t{U32(b, at + 4)} << 32));
}
// Checks bounds itself, so a short file simply fails to match.
bool Tag(const Bytes& b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

bool OggLength(const Bytes& b, double& seconds, std::string& why) {
    // Walk the pages: the last granule position of the first stream is its length in samples.
    size_t at = 0;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    double rate = 0;
    int64_t preSkip = 0;
    bool first = true;
    // 27 bytes is the fixed part of a page header; its last byte counts the segment sizes that
    // follow.
    while (at + 27 <= b.size() && Tag(b, at, "OggS")) {
        size_t segments = b[at + 26];
        size_t body = at + 27 + segments;
        if (body > b.size()) break;
        size_t size = 0;
        // The body is the sum of the segment sizes: 255, 255 and 10 make 520 bytes.
        for (size_t i = 0; i < segments; ++i) size += b[at + 27 + i];
        if (body + size > b.size()) break;  // a cut-off last page: keep what was read
        uint32_t pageSerial = U32(b, at + 14);
        if (first) {
            serial = pageSerial;
            first = false;
            // The size tests here and below keep the reads of rate and pre-skip inside the page.
            if (size >= 16 && Tag(b, body, "\x01vorbis")) {
                rate = U32(b, body + 12);
            } else if (size >= 19 && Tag(b, body, "OpusHead")) {
                rate = 48000;  // Opus granules always count 48 kHz samples
                preSkip = U16(b, body + 10);
            } else {
                why = "an OGG stream that is neither Vorbis nor Opus";
                return false;
            }
        }
        int64_t granule = I64(b, at + 6);
        // A granule of -1 marks a page on which no packet ends, so the earlier value stands. Pages
        // of other streams are passed over.
        if (pageSerial == serial && granule != -1) lastGranule = granule;
        at = body + size;
    }
    // Not one whole page was read.
    if (first) {
        why = "not an OGG or WAV file";
        return false;
    }
    if (rate <= 0) {
        why = "an OGG stream with no sample rate";
        return false;
    }
    // Opus counts samples to be dropped at the start: granule 96312 with pre-skip 312 gives 96000
    // / 48000 = 2 s. With no usable granule the result is 0.
    seconds = lastGranule > preSkip ? static_cast<double>(lastGranule - preSkip) / rate : 0;
    return true;
}

bool WavLength(const Bytes& b, double& seconds, std::string& why) {
    // Chunks begin after the 12 bytes of RIFF, size and WAVE.
    size_t at = 12;
    uint32_t blockAlign = 0, rate = 0;
    while (at + 8 <= b.size()) {
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (Tag(b, at, "fmt ") && body + 16 <= b.size()) {
            rate = U32(b, body + 4);
            blockAlign = U16(b, body + 12);
        } else if (Tag(b, at, "data")) {
            if (!rate || !blockAlign) break;
            // Writers that stream leave the size open; the file's end is the data's end.
            size_t available = b.size() - body;
            size_t bytes = size > available ? available : size;
            // Whole division drops a partial frame: 88202 bytes at 4 per frame are 22050 frames,
            // 0.5 s at 44100 Hz.
            seconds = static_cast<double>(bytes / blockAlign) / rate;
            return true;
        }
        // Chunks are padded to an even size, so a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    why = rate ? "a WAV file with no sound data" : "a WAV file with no format chunk";
    return false;
}

}  // namespace

bool SoundFile::ReadLength(const std::string& file, double& seconds, std::string& why) {
    seconds = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    // Read to the end, because the granule that gives an OGG's length is on its last pages.
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE")) return WavLength(b, seconds, why);
    return OggLength(b, seconds, why);
}

}  // namespace engine
