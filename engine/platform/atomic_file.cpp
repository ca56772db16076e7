#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/browser.h"
#endif

namespace engine {

namespace {

WriteFaultHook& Hook() {
    static WriteFaultHook hook;
    return hook;
}

bool Fault(WriteStage stage, std::size_t bytesWritten) {
    return Hook() && Hook()(stage, bytesWritten);
}

// Each write gets its own temporary name, so two writers never share one and a temporary
// file left by a crash is never mistaken for ours.
int OpenTemp(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = Str(path, ".tmp-", ::getpid(), "-", counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry is on disk too. Some file systems refuse
// to sync a folder; the file itself is already safe then, so that is not an error.
void SyncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const char* WriteStageName(WriteStage stage) {
    switch (stage) {
        case WriteStage::TempOpened:
            return "temp opened";
        case WriteStage::PartWritten:
            return "part written";
        case WriteStage::Synced:
            return "synced";
        case WriteStage::BeforeRename:
            return "before rename";
    }
    return "?";
}

void SetWriteFaultHook(WriteFaultHook hook) {
    Hook() = std::move(hook);
}

bool WriteFileAtomic(const std::string& path, std::string_view contents, std::string* error,
                     Durability durability) {
    const bool sync = durability == Durability::Synced;
    std::string tempPath;
    int fd = -1;
    auto fail = [&](const std::string& what) {
        int code = errno;
        if (fd >= 0) ::close(fd);
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        if (error) *error = Str("cannot write ", path, ": ", what, ": ", std::strerror(code));
        return false;
    };
    // Like a crash: the temporary file stays where it is.
    auto stop = [&](WriteStage stage, std::size_t bytes) {
        if (fd >= 0) ::close(fd);
        if (error)
            *error = Str("write of ", path, " stopped by the fault hook at ", WriteStageName(stage), " (",
                         bytes, " of ", contents.size(), " bytes written)");
        return false;
    };

    fd = OpenTemp(path, tempPath);
    if (fd < 0) {
        std::string attempted = tempPath;
        tempPath.clear();  // not ours to remove
        return fail("cannot create " + attempted);
    }
    if (Fault(WriteStage::TempOpened, 0)) return stop(WriteStage::TempOpened, 0);

    if (Hook()) {
        // Byte by byte so a test can stop after any number of them.
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (!WriteAll(fd, contents.data() + i, 1)) return fail("cannot write " + tempPath);
            if (Fault(WriteStage::PartWritten, i + 1)) return stop(WriteStage::PartWritten, i + 1);
        }
    } else if (!WriteAll(fd, contents.data(), contents.size())) {
        return fail("cannot write " + tempPath);
    }

    if (sync && ::fsync(fd) != 0) return fail("cannot sync " + tempPath);
    if (Fault(WriteStage::Synced, contents.size())) return stop(WriteStage::Synced, contents.size());

    int closing = fd;
    fd = -1;
    if (::close(closing) != 0) return fail("cannot close " + tempPath);
    if (Fault(WriteStage::BeforeRename, contents.size()))
        return stop(WriteStage::BeforeRename, contents.size());

    if (std::rename(tempPath.c_str(), path.c_str()) != 0)
        return fail("cannot rename " + tempPath + " over it");
    if (sync) SyncFolder(path);
#ifdef __EMSCRIPTEN__
    // The page's files live in memory; only the store folder outlasts a reload, once copied out.
    if (path.rfind(std::string(Browser::kStoreFolder) + "/", 0) == 0) Browser::Persist();
#endif
    return true;
}

bool WriteFileWhole(const std::string& path, std::string_view contents, std::string* error) {
    auto fail = [&](const char* what, int fd) {
        const int code = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = Str("cannot write ", path, ": ", what, std::strerror(code));
        return false;
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail("", -1);
    if (!WriteAll(fd, contents.data(), contents.size())) return fail("", fd);
    if (::close(fd) != 0) return fail("on close: ", -1);
    return true;
}

}  // namespace engine
