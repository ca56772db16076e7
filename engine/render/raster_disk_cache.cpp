/*
 * Keeps rasterised pictures as checksummed files, one per key, named by a fingerprint of that key.
 * Store copies a surface into a job in memory and queues it; one background thread fills in the
 * sums, writes the file and trims the folder to its limit. Loading maps a file, checks header,
 * key, sizes and pixels in that order, and wraps the mapped pixels in a surface without copying
 * them. Both sides meet in one State behind a mutex, with two condition variables to wake the
 * writer and to tell waiters that a job is finished. The folder setting is kept outside that lock,
 * so paths are worked out on the calling thread before helper threads start.
 */
#include "engine/render/raster_disk_cache.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/svg_raster.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'P', 'L', 'T', 'R', 'P', 'X', '0', '1'};
// Tidy compares the last three characters of a file name with this, so its length and the 3 there
// must change together.
constexpr const char* kSuffix = ".px";
// Past this, a picture waits for the ones before it to be written rather than pile up.
constexpr size_t kMostQueued = size_t(16) << 20;
// An entry used again is marked as used at most this often, so a hit rarely writes.
constexpr time_t kTouchSeconds = 3600;
// A temporary file this old is left from a write that never finished.
constexpr time_t kStaleTempSeconds = 3600;

struct Header {
    char magic[8];
    uint64_t headerBytes;
    RasterDiskCache::Key key;
    uint32_t format;
    uint32_t pitch;
    uint32_t opaque;
    uint32_t unused;
    uint64_t payloadBytes;
    uint64_t payloadSum;
    uint64_t headerSum;  // of everything above
};
// Key and Header are fingerprinted and stored as raw bytes, so they must have no padding, whose
// contents would be arbitrary. The sizes prove it: 16+8+8+16 = 48 for Key, and 8+8+48+16+8+8+8 =
// 104 for Header.
static_assert(sizeof(RasterDiskCache::Key) == 48 && sizeof(Header) == 104);

// A fast 64-bit fingerprint of bytes, four lanes wide, so checking a big picture costs little
// next to reading it.
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                   kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

// n must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int n) {
    return (v << n) | (v >> (64 - n));
}

uint64_t Round(uint64_t acc, uint64_t in) {
    return Rotl(acc + in * kP2, 31) * kP1;
}

// memcpy lets p have any alignment. The value is in the machine's own byte order, and so the
// fingerprints depend on that order too.
uint64_t Read64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Takes 32-byte blocks first, then 8-byte words, then single bytes: 45 bytes are one block, one
// word and five bytes. Empty input reads nothing and still gives a number that depends on the
// seed. File names and stored sums both come from here, so a change to the arithmetic makes
// existing entries unfindable or invalid.
uint64_t Fingerprint(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h;
    size_t left = size;
    if (left >= 32) {
        uint64_t v[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
        for (; left >= 32; left -= 32, p += 32)
            for (int i = 0; i < 4; ++i) v[i] = Round(v[i], Read64(p + 8 * i));
        h = Rotl(v[0], 1) + Rotl(v[1], 7) + Rotl(v[2], 12) + Rotl(v[3], 18);
        for (uint64_t lane : v) h = (h ^ Round(0, lane)) * kP1 + kP4;
    } else {
        h = seed + kP5;
    }
    h += size;
    for (; left >= 8; left -= 8, p += 8) h = Rotl(h ^ Round(0, Read64(p)), 27) * kP1 + kP4;
    for (; left > 0; --left, ++p) h = Rotl(h ^ (*p * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// Covers the first 96 bytes, payloadSum included, so payloadSum must be final before this is
// called.
uint64_t HeaderSum(const Header& h) {
    return Fingerprint(&h, offsetof(Header, headerSum), 0);
}

struct Job {
    std::string folder, path;
    std::string bytes;  // the header, sums still to fill in, then the pixels
    uint64_t limit = 0;
};

// The mutex guards the queue, the flags, the limit, the counts and the failure text. `wake` tells
// the writer of a job or of the stop; `done` tells Store and Flush that a job has ended.
struct State {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Job> jobs;
    // Bytes of the waiting jobs plus the one being written, which is subtracted after its write
    // ends.
    size_t queued = 0;
    // A job leaves the deque before its file is written, so an empty deque alone does not mean
    // that the work is done.
    bool writing = false;
    bool stop = false;
    std::thread writer;
    uint64_t limit = RasterDiskCache::kDefaultLimit;
    RasterDiskCache::Counts counts;
    std::string failure;  // the writer's first in the folder, for the main thread to log: the log is not shared
    bool failureLogged = false;

    bool resolved = false;  // main thread only
    std::string folder;

    // The writer's own: how much the folder it last wrote to holds.
    std::string measured;
    uint64_t total = 0;

    // Jobs still waiting are dropped, while one being written is finished before the join returns.
    // The lock is released before joining because the writer needs it again to leave its loop.
    ~State() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            jobs.clear();
        }
        wake.notify_all();
        if (writer.joinable()) writer.join();
    }
};

State& S() {
    static State s;
    return s;
}

struct Entry {
    fs::path path;
    fs::file_time_type used;
    uint64_t bytes;
};

// Sums what the folder holds and, past the limit, removes the least recently used entries
// down to three quarters of it; temporary files left by writes that died go too.
uint64_t Tidy(const std::string& folder, uint64_t limit) {
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        const std::string name = it->path().filename().string();
        const auto when = it->last_write_time(e);
        if (e || !it->is_regular_file(e)) continue;
        if (name.find(std::string(kSuffix) + ".tmp-") != std::string::npos) {
            if (now - when > std::chrono::seconds(kStaleTempSeconds)) fs::remove(it->path(), e);
            continue;
        }
        // The length test keeps the subtraction from wrapping round and skips a file named by the
        // suffix alone.
        if (name.size() <= 3 || name.compare(name.size() - 3, 3, kSuffix) != 0) continue;
        const uint64_t bytes = it->file_size(e);
        if (e) continue;
        entries.push_back({it->path(), when, bytes});
        total += bytes;
    }
    if (total <= limit) return total;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        // Stopping well below the limit leaves room for further writes before the next sweep: 512
        // MiB is brought down to 384 MiB or less. Dividing first avoids overflow for huge limits.
        if (total <= limit / 4 * 3) break;
        std::error_code e;
        if (fs::remove(entry.path, e)) total -= entry.bytes;
    }
    return total;
}

// On the writer's thread.
bool Write(State& s, Job& job) {
    Header header;
    std::memcpy(&header, job.bytes.data(), sizeof header);
    // The sums are worked out here rather than in Store, so the caller does not wait for them. The
    // header is copied out, completed and copied back, which leaves the length of job.bytes as it
    // was counted in `queued`.
    header.payloadSum = Fingerprint(job.bytes.data() + sizeof header, header.payloadBytes, 0);
    header.headerSum = HeaderSum(header);
    std::memcpy(job.bytes.data(), &header, sizeof header);
    std::error_code ec;
    fs::create_directories(job.folder, ec);
    std::string error;
    // Unsynced: an entry torn by a power cut fails its check and is made again.
    const bool ok = !ec && WriteFileAtomic(job.path, job.bytes, &error, Durability::Unsynced);
    if (!ok) {
        std::lock_guard lock(s.mutex);
        // The first failure is kept and later ones are ignored until SetFolder clears it.
        if (s.failure.empty()) s.failure = ec ? Str("cannot make ", job.folder, ": ", ec.message()) : error;
        return false;
    }
    if (s.measured != job.folder) {
        s.measured = job.folder;
        // The new file is already in the folder, so Tidy's sum includes it and its size must not
        // be added again. Later writes add their size to the running total and scan the folder
        // only once that passes the limit.
        s.total = Tidy(job.folder, job.limit);
    } else if ((s.total += job.bytes.size()) > job.limit) {
        s.total = Tidy(job.folder, job.limit);
    }
    return true;
}

// Holds the lock except during Write, so Store can queue more while a file is being written.
// `stop` is tested before the queue, so shutdown does not wait for the remaining jobs.
void WriterLoop(State& s) {
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stop || !s.jobs.empty(); });
        if (s.stop) return;
        Job job = std::move(s.jobs.front());
        s.jobs.pop_front();
        job.limit = s.limit;
        s.writing = true;
        lock.unlock();
        const bool ok = Write(s, job);
        lock.lock();
        // Bytes and flag change under the same lock before `done` is notified, so a waiter sees
        // both or neither.
        s.queued -= job.bytes.size();
        s.writing = false;
        if (ok) ++s.counts.written;
        s.done.notify_all();
    }
}

// Says once, on the main thread, why pictures are not being kept.
void ReportFailure(State& s) {
    std::string failure;
    {
        // The text is copied under the lock and logged after it is released, so logging does not
        // hold up the writer.
        std::lock_guard lock(s.mutex);
        if (s.failureLogged || s.failure.empty()) return;
        s.failureLogged = true;
        failure = s.failure;
    }
    Log::Warning(Str("rasterised pictures are not kept on disk: ", failure));
}

// Always 16 lower-case digits with leading zeros: 0x2f gives 000000000000002f.
std::string Hex(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[size_t(i)] = digits[v & 15];
    return out;
}

// Why the entry cannot be trusted for the key; null when it can.
const char* Wrong(const Header& h, const RasterDiskCache::Key& key, uint64_t fileBytes, const unsigned char* payload) {
    // The header is proved intact first, since the later checks rely on its fields.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.headerBytes != sizeof h || h.headerSum != HeaderSum(h))
        return "not an entry of this cache";
    // The file name holds just 64 bits of fingerprint, so two keys could share a path; comparing
    // the whole key tells them apart.
    if (!(h.key == key)) return "made from something else";
    // A 200 x 100 picture needs a pitch of 800, a payload of 80000 and a file of 80104 bytes. This
    // has to pass before the payload is summed, or the sum could read beyond the mapping.
    if (SDL_BYTESPERPIXEL(h.format) != 4 || h.key.width < 1 || h.key.height < 1 ||
        h.pitch != uint32_t(h.key.width) * 4 || h.payloadBytes != uint64_t(h.pitch) * uint64_t(h.key.height) ||
        fileBytes != sizeof h + h.payloadBytes)
        return "of the wrong size";
    if (Fingerprint(payload, h.payloadBytes, 0) != h.payloadSum) return "damaged";
    return nullptr;
}

}  // namespace

RasterDiskCache::Key RasterDiskCache::KeyOf(std::string_view svg, int rasterWidth, int rasterHeight, int width,
                                            int height) {
    Key key;
    key.content[0] = Fingerprint(svg.data(), svg.size(), 0);
    // A second seed gives a further 64 bits, so a clash between different SVGs needs both
    // fingerprints and the size to agree.
    key.content[1] = Fingerprint(svg.data(), svg.size(), kP3);
    key.contentSize = svg.size();
    key.maker = SvgRaster::Version();
    key.rasterWidth = rasterWidth;
    key.rasterHeight = rasterHeight;
    key.width = width;
    key.height = height;
    return key;
}

std::string RasterDiskCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (const char* set = std::getenv("PLATTERLY_RASTER_CACHE"); set && *set)
        return std::string(set) == "off" ? std::string() : std::string(set);
    // The base directory specification asks for relative paths to be ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / "platterly" / "raster").string();
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the user database; with no directory there either, the
    // result is empty and the cache is off.
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        if (!user || !user->pw_dir) return {};
        home = user->pw_dir;
    }
    return (fs::path(home) / ".cache" / "platterly" / "raster").string();
#endif
}

void RasterDiskCache::SetFolder(const std::string& folder) {
    // Waiting first lets the old folder's writes finish and report their failure before it is
    // cleared below.
    Flush();
    State& s = S();
    // Marks the choice as made, so folder() does not replace an empty one with the default.
    s.resolved = true;
    {
        std::lock_guard lock(s.mutex);  // a new folder says for itself why it cannot be written
        s.failure.clear();
        s.failureLogged = false;
    }
#ifdef __EMSCRIPTEN__
    (void)folder;
    s.folder.clear();  // no thread to write with, and nothing outlasts the page
#else
    s.folder = folder;
#endif
}

const std::string& RasterDiskCache::folder() {
    State& s = S();
    if (!s.resolved) {
        s.resolved = true;
        s.folder = DefaultFolder();
    }
    return s.folder;
}

void RasterDiskCache::SetLimit(uint64_t bytes) {
    // `measured` is used by the writer without the lock, so it may be cleared here only while the
    // writer is idle.
    Flush();
    std::lock_guard lock(S().mutex);
    S().limit = bytes;
    S().measured.clear();  // measured and tidied again at the next write
}

std::string RasterDiskCache::PathOf(const Key& key) {
    return (fs::path(folder()) / (Hex(Fingerprint(&key, sizeof key, 0)) + kSuffix)).string();
}

RasterDiskCache::Picture::Picture(Picture&& other) noexcept {
    *this = std::move(other);
}

RasterDiskCache::Picture& RasterDiskCache::Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        Release();
        // Taking the pointers and leaving null behind means that just one Picture frees them.
        surface_ = std::exchange(other.surface_, nullptr);
        map_ = std::exchange(other.map_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        opaque_ = other.opaque_;
    }
    return *this;
}

RasterDiskCache::Picture::~Picture() {
    Release();
}

void RasterDiskCache::Picture::Release() {
    // The surface goes before the mapping its pixels point into. SDL does not free pixels it was
    // handed, so they are given back by munmap.
    if (surface_) SDL_FreeSurface(surface_);
    if (map_) ::munmap(map_, mapped_);
    surface_ = nullptr;
    map_ = nullptr;
    mapped_ = 0;
}

// Reads and checks the entry at `path`; touches nothing shared but the counts, so entries open
// side by side. `wrong` says why one that was there cannot be trusted (it is removed).
RasterDiskCache::Picture RasterDiskCache::Open(const Key& key, const std::string& path, const char*& wrong) {
    State& s = S();
    Picture picture;
    wrong = nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::lock_guard lock(s.mutex);
        ++s.counts.misses;
        return picture;
    }
    struct stat st{};
    Header h{};
    // A file shorter than the header is refused before mapping, so copying the header out cannot
    // run past the end.
    if (::fstat(fd, &st) != 0 || uint64_t(st.st_size) < sizeof h) {
        wrong = "cut short";
    } else {
        // Mapped rather than read: the pixels go from the file's pages to the texture once.
        picture.mapped_ = size_t(st.st_size);
        picture.map_ = ::mmap(nullptr, picture.mapped_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (picture.map_ == MAP_FAILED) {
            // MAP_FAILED is not null, so it is cleared to keep Release from unmapping it.
            picture.map_ = nullptr;
            wrong = "unreadable";
        }
    }
    const auto* bytes = static_cast<const unsigned char*>(picture.map_);
    if (!wrong) {
        std::memcpy(&h, bytes, sizeof h);
        wrong = Wrong(h, key, uint64_t(st.st_size), bytes + sizeof h);
    }
    // The const_cast only satisfies SDL's signature: the mapping is read-only, and writing to this
    // surface's pixels would crash.
    if (!wrong && !(picture.surface_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(bytes + sizeof h),
                                                                         h.key.width, h.key.height, 32,
                                                                         int(h.pitch), h.format)))
        wrong = "of a format this build cannot hold";
    // Tidy sorts by modification time, so this is what keeps a used entry from being removed
    // early. One last marked 3601 seconds ago is marked again; at 3600 it is left alone.
    if (!wrong && ::time(nullptr) - st.st_mtime > kTouchSeconds) ::futimens(fd, nullptr);  // used lately
    ::close(fd);
    std::lock_guard lock(s.mutex);
    if (wrong) {
        picture = Picture();
        ::unlink(path.c_str());
        ++s.counts.rejected;
        return picture;
    }
    picture.opaque_ = h.opaque != 0;
    ++s.counts.hits;
    return picture;
}

RasterDiskCache::Picture RasterDiskCache::Load(const Key& key) {
    std::vector<Picture> pictures = LoadAll({key}, 1);
    return std::move(pictures[0]);
}

std::vector<RasterDiskCache::Picture> RasterDiskCache::LoadAll(const std::vector<Key>& keys, int threads) {
    std::vector<Picture> pictures(keys.size());
    // With the cache off there is still one empty picture per key, and no miss is counted.
    if (!enabled()) return pictures;
    std::vector<std::string> paths;
    for (const Key& key : keys) paths.push_back(PathOf(key));
    std::vector<const char*> wrong(keys.size(), nullptr);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, so threads write to separate slots and
        // need no lock for the results.
        for (size_t i; (i = next++) < keys.size();) pictures[i] = Open(keys[i], paths[i], wrong[i]);
    };
    std::vector<std::thread> helpers;
    // The calling thread works too: 8 threads for 3 keys start 2 helpers, and a `threads` of 1 or
    // less starts none.
    for (int i = 1; i < std::min(threads, int(keys.size())); ++i) helpers.emplace_back(work);
    work();
    for (auto& helper : helpers) helper.join();
    // Logged after the joins because helper threads must not use the log.
    for (size_t i = 0; i < keys.size(); ++i)
        if (wrong[i]) Log::Info(Str("rasterised picture ", paths[i], " was ", wrong[i], "; it is made again"));
    return pictures;
}

void RasterDiskCache::Store(const Key& key, const SDL_Surface* surface, bool opaque) {
    State& s = S();
    ReportFailure(s);
    if (!enabled() || !surface || surface->format->BytesPerPixel != 4 || surface->w != key.width ||
        surface->h != key.height)
        return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.headerBytes = sizeof h;
    h.key = key;
    h.format = surface->format->format;
    h.pitch = uint32_t(surface->w) * 4;
    h.opaque = opaque;
    h.payloadBytes = uint64_t(h.pitch) * uint64_t(surface->h);
    Job job{folder(), PathOf(key), std::string(sizeof h + h.payloadBytes, '\0')};
    std::memcpy(job.bytes.data(), &h, sizeof h);
    // Rows are copied one by one because the surface's pitch may include padding, while the file's
    // is exactly four bytes a pixel.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(job.bytes.data() + sizeof h + size_t(y) * h.pitch,
                    static_cast<const char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), h.pitch);
    std::unique_lock lock(s.mutex);
    // The empty-queue case lets through a picture larger than the bound: 2048 x 2048 takes 16 MiB
    // plus the header and would otherwise keep later calls waiting until it was written. One job
    // may thus be in writing and another waiting, whatever their sizes.
    s.done.wait(lock, [&] { return s.queued < kMostQueued || s.jobs.empty(); });
    s.queued += job.bytes.size();
    s.jobs.push_back(std::move(job));
    // The thread starts with the first job, so a run that stores nothing has none. It blocks on
    // the mutex until this call lets go.
    if (!s.writer.joinable()) s.writer = std::thread(WriterLoop, std::ref(s));
    s.wake.notify_one();
}

void RasterDiskCache::Flush() {
    State& s = S();
    {
        std::unique_lock lock(s.mutex);
        // Returns at once when nothing was ever stored. The lock ends with this block because
        // ReportFailure takes the same mutex.
        s.done.wait(lock, [&] { return s.jobs.empty() && !s.writing; });
    }
    ReportFailure(s);
}

RasterDiskCache::Counts RasterDiskCache::counts() {
    std::lock_guard lock(S().mutex);
    return S().counts;
}

}  // namespace engine
