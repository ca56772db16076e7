#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// The newest records of something that happens all game long (at least `keep` of them):
// checks read a few seconds back, and a game that runs for hours must not keep every one.
// count() counts every record, so a mark taken from it stays good across the trimming.
template <typename T>
class RecentLog {
public:
    explicit RecentLog(size_t keep) : keep_(keep) {}

    void Push(T item) {
        // Trimmed in halves, so recording stays cheap.
        if (items_.size() >= 2 * keep_) {
            const size_t drop = items_.size() - keep_;
            items_.erase(items_.begin(), items_.begin() + static_cast<long>(drop));
            dropped_ += drop;
        }
        items_.push_back(std::move(item));
    }

    // The records still kept, oldest first.
    const std::vector<T>& items() const { return items_; }
    // Records from number `mark` on (of those still kept).
    std::vector<T> Since(size_t mark) const {
        const size_t from = mark > dropped_ ? mark - dropped_ : 0;
        if (from >= items_.size()) return {};
        return {items_.begin() + static_cast<long>(from), items_.end()};
    }
    size_t count() const { return dropped_ + items_.size(); }
    size_t keep() const { return keep_; }
    void Clear() {
        items_.clear();
        dropped_ = 0;
    }

private:
    size_t keep_;
    std::vector<T> items_;  // items_[0] was record number `dropped_`
    size_t dropped_ = 0;
};

}  // namespace engine
