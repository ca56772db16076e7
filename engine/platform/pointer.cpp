/*
 * Collects pointer events in one shared queue until Take swaps it for an empty one or Clear drops
 * what is waiting.
 */
#include "engine/platform/pointer.h"

#include <utility>

namespace engine {

namespace {
std::vector<PointerEvent>& Queue() {
    static std::vector<PointerEvent> q;
    return q;
}
}  // namespace

void Pointer::Push(const PointerEvent& event) {
    Queue().push_back(event);
}

std::vector<PointerEvent> Pointer::Take() {
    return std::exchange(Queue(), {});
}

void Pointer::Clear() {
    Queue().clear();
}

}  // namespace engine
