/*
 * Keeps named values in a vector searched from the front, so names must match exactly and a
 * replaced entry keeps its place.
 */
#include "engine/tween/tween_args.h"

namespace engine {

TweenArgs& TweenArgs::Set(const std::string& name, const Value& value) {
    for (auto& [n, v] : entries_)
        if (n == name) {
            v = value;
            return *this;
        }
    entries_.emplace_back(name, value);
    return *this;
}

// If the initializer list repeats a name, the first entry wins. Adding entries later can
// invalidate the returned pointer.
const Value* TweenArgs::Find(std::string_view name) const {
    for (const auto& [n, v] : entries_)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace engine
