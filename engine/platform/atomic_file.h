#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// How far a replacing write vouches for the new file.
enum class Durability {
    // Through a crash of the machine too: the bytes and the folder are synced to disk.
    Synced,
    // For a file that is checked whole when read and made again when wrong, such as a cache
    // entry: no process ever sees it half written, but after a power cut it may be empty or
    // cut short. Nothing waits for the disk.
    Unsynced,
};

// Replaces the file at `path` with `contents` so that a crash at any moment leaves either the
// old file or the new one: the bytes go to a temporary file in the same folder, are synced
// to disk as `durability` asks, and only then renamed over the target. On failure returns
// false, leaves the target as it was and, if `error` is given, says which path failed and why.
bool WriteFileAtomic(const std::string& path, std::string_view contents, std::string* error = nullptr,
                     Durability durability = Durability::Synced);

// Writes `contents` to `path` in place (for files that are not the only copy of anything,
// such as pictures, and for targets that are not plain files), checking every step: a full
// disk or a failed close is an error naming the path, never a silent success.
bool WriteFileWhole(const std::string& path, std::string_view contents, std::string* error = nullptr);

// The points of a write at which a test can make it stop as if the process died there.
enum class WriteStage {
    TempOpened,    // the temporary file exists, nothing written yet
    PartWritten,   // after each byte while a hook is set; bytesWritten counts them
    Synced,        // every byte written (and synced when asked), temporary file still open
    BeforeRename,  // temporary file closed, target not yet replaced
};

const char* WriteStageName(WriteStage stage);

// Test seam, called at every stage of every WriteFileAtomic in the process. Returning true
// stops that write there: the temporary file is closed but left behind, as after a crash,
// and the write returns false. An empty hook restores normal writing.
using WriteFaultHook = std::function<bool(WriteStage stage, std::size_t bytesWritten)>;
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace engine
