#pragma once

#include <cstddef>
#include <iterator>

namespace engine {

// What a cache of made pictures lets go after a frame: whatever went unused for more than
// `unused` frames, then the least lately used while it holds more than `budget` bytes, but
// never one used this frame. Entries keep the frame they were last used in as `used`;
// `drop` erases one, and counts its bytes off `bytes`.
template <typename Map, typename Drop>
void DropUnused(Map& made, long frame, long unused, const size_t& bytes, size_t budget, Drop drop) {
    for (auto it = made.begin(); it != made.end();) {
        auto next = std::next(it);
        if (frame - it->second.used > unused) drop(it);
        it = next;
    }
    while (bytes > budget && !made.empty()) {
        auto oldest = made.begin();
        for (auto it = made.begin(); it != made.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        if (oldest->second.used == frame) break;
        drop(oldest);
    }
}

}  // namespace engine
