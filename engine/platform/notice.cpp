/*
 * Keeps a single notice as text with a start and an end time; nothing ticks, because Current works
 * out visibility and alpha from the clock on each call.
 */
#include "engine/platform/notice.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct Showing {
    std::string text;
    double from = 0;
    double until = -1;
};

Showing& State() {
    static Showing showing;
    return showing;
}

const bool kResetHook = (World::AddResetHook([] { State() = {}; }), true);

}  // namespace

void Notice::Show(const std::string& text, float seconds) {
    const double now = Time::unscaledTimeExact();
    // At least two fades long, so alpha can reach 1.
    State() = {text, now, now + std::max(seconds, 2 * kFade)};
    Log::Info(Str("notice: ", text));
}

bool Notice::Current(std::string& text, float& alpha) {
    const Showing& s = State();
    const double now = Time::unscaledTimeExact();
    if (now < s.from || now >= s.until) return false;
    text = s.text;
    // Time to the nearer end: 0.1 s gives alpha 0.4.
    const double edge = std::min(now - s.from, s.until - now);
    alpha = float(std::clamp(edge / kFade, 0.0, 1.0));
    return true;
}

}  // namespace engine
