#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/value.h"

namespace engine {

// A table of named values configuring a named-parameter tween, in the order given:
//   TweenArgs{{"x", x + 100}, {"time", 0.25f}, {"islocal", true}, {"easetype", "easeOutBack"}}
class TweenArgs {
public:
    using Entry = std::pair<std::string, Value>;

    TweenArgs() = default;
    TweenArgs(std::initializer_list<Entry> entries) : entries_(entries) {}

    // Replaces an entry of that name, or adds one.
    TweenArgs& Set(const std::string& name, const Value& value);
    const Value* Find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
