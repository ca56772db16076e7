/*
 * Suspends and resumes timed routines by polling. An awaiter stores in the promise what the
 * routine waits for, Ready compares that with the clock, and Step resumes the routine when it is
 * due. A routine awaiting another holds its handle, and Step works down that chain to the
 * innermost one first.
 */
#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

namespace {
// Float waits meet a double clock; this keeps 0.5 s from landing a frame late.
constexpr double kClockSlack = 1e-6;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    // Remembered so that timed waits, even Wait(0), cannot end in the frame they began.
    p.frame = Time::frameCount();
    p.condition = condition;
    if (kind == Routine::WaitKind::Seconds) p.until = Time::timeExact() + seconds;
    if (kind == Routine::WaitKind::Realtime) p.until = Time::unscaledTimeExact() + seconds;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.resume();  // a routine runs at once up to its first wait
    if (child.done()) {
        child.destroy();
        // The child ended without waiting, so false lets the parent go on at once.
        return false;
    }
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.child = child;
    return true;
}

bool Routine::Ready(Handle h, bool endOfFrame) {
    auto& p = h.promise();
    bool newFrame = p.frame != Time::frameCount();
    switch (p.wait) {
        case WaitKind::None: return !endOfFrame;
        case WaitKind::Seconds: return !endOfFrame && newFrame && Time::timeExact() + kClockSlack >= p.until;
        case WaitKind::Realtime:
            return !endOfFrame && newFrame && Time::unscaledTimeExact() + kClockSlack >= p.until;
        case WaitKind::NextFrame: return !endOfFrame && newFrame;
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::While: return !endOfFrame && newFrame && !p.condition();
        // Step handles this case itself by stepping the child.
        case WaitKind::Child: return false;
    }
    return false;
}

bool Routine::Step(Handle h, bool endOfFrame) {
    auto& p = h.promise();
    if (p.wait == WaitKind::Child) {
        // Once the child has ended, the parent resumes within this same call.
        if (!Step(p.child, endOfFrame)) return false;
        p.child.destroy();
        // Cleared so that the promise's destructor does not destroy the child again.
        p.child = {};
        p.wait = WaitKind::None;
    } else if (!Ready(h, endOfFrame)) {
        return false;
    }
    // Reset before resuming, because the routine stores its next wait in this same promise while
    // it runs.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    return h.done();
}

}  // namespace engine
