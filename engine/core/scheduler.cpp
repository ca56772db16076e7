/*
 * Runs delayed calls, repeating calls and coroutines on behalf of components. Cancelling or
 * stopping just sets a flag; Sweep, at the end of both tick phases, erases the flagged entries and
 * those whose owner is gone. The split matters because methods and routines run from inside the
 * loops and may add or cancel entries themselves. held_ counts the entries kept for each owner,
 * flagged ones included, so it has to rise and fall with the two lists.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/type.h"

namespace engine {

namespace {
// Added to the current time in Tick, so that rounding in the summed clock does not delay a call by
// a frame: ten steps of 0.1 add up to slightly less than 1.0.
constexpr double kClockSlack = 1e-6;
// A repeating call faster than the frame catches up, but never without bound.
constexpr int kMaxCatchUp = 1000;
}  // namespace

void Scheduler::AddCall(Component* owner, const MethodInfo* method, double due, float period, bool repeating) {
    calls_.push_back(Call{RefBase(owner), owner, method, due, period, repeating, nextSeq_++});
    ++held_[owner];
}

void Scheduler::Release(const Object* owner) {
    auto it = held_.find(owner);
    if (it != held_.end() && --it->second <= 0) held_.erase(it);
}

void Scheduler::CancelCalls(const Component* owner, const std::string* method) {
    if (!Owns(owner)) return;
    for (auto& c : calls_)
        if (c.owner.Raw() == owner && (!method || c.method->name == *method)) c.cancelled = true;
}

bool Scheduler::HasCalls(const Component* owner, const std::string* method) const {
    if (!Owns(owner)) return false;
    for (const auto& c : calls_)
        if (!c.cancelled && c.owner.Raw() == owner && (!method || c.method->name == *method)) return true;
    return false;
}

// The entry is listed before the first resume, so the routine can already be stopped by its own
// code. That code may also start another routine, hence the saved outer id. A routine that
// finishes at once is flagged here and freed by the next Sweep.
long Scheduler::AddRoutine(Component* owner, Routine::Handle h) {
    long id = nextRoutine_++;
    routines_.push_back(Running{RefBase(owner), owner, h, id});
    ++held_[owner];
    long outer = runningRoutine_;
    runningRoutine_ = id;
    h.resume();
    runningRoutine_ = outer;
    if (h.done()) StopRoutine(owner, id);
    return id;
}

void Scheduler::StopRoutine(const Component* owner, long id) {
    if (!Owns(owner)) return;
    for (auto& r : routines_)
        if (r.id == id && r.owner.Raw() == owner) r.stopped = true;
}

void Scheduler::StopRoutines(const Component* owner) {
    if (!Owns(owner)) return;
    for (auto& r : routines_)
        if (r.owner.Raw() == owner) r.stopped = true;
}

// The due calls are picked before any of them runs, so a call added by a running method waits for
// the next Tick even with no delay.
void Scheduler::Tick() {
    const double now = Time::timeExact() + kClockSlack;
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    for (size_t index : due) {
        // With a period of 0.1, a due time of 1.0 and a clock at 1.25, the call runs for 1.0, 1.1
        // and 1.2 and is left due at 1.3. Rounds beyond the cap stay due and carry on next frame.
        for (int round = 0; round < kMaxCatchUp; ++round) {
            Call& c = calls_[index];
            Object* owner = c.owner.Raw();
            if (c.cancelled || c.due > now) break;
            // Destroyed, or on its way out this frame: its calls end now.
            if (!owner || owner->IsDestroying()) {
                c.cancelled = true;
                break;
            }
            const MethodInfo* method = c.method;
            // Updated before the method runs: a one-shot call no longer counts as pending inside
            // its own method, and a repeating one that cancels itself is seen as cancelled in the
            // next round.
            if (c.repeating) {
                c.due += c.period;
            } else {
                c.cancelled = true;
            }
            method->call(owner, Value());  // may add calls: `c` is not used after this
        }
    }
    TickRoutines(false);
    Sweep();
}

void Scheduler::TickEndOfFrame() {
    TickRoutines(true);
    Sweep();
}

void Scheduler::TickRoutines(bool endOfFrame) {
    // Routines started during the pass already had their first step in AddRoutine and are left for
    // a later pass. Access is by index because starting one may reallocate the list.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        if (Object* owner = routines_[i].owner.Raw(); !owner || owner->IsDestroying()) {
            routines_[i].stopped = true;
            continue;
        }
        long id = routines_[i].id;
        Routine::Handle h = routines_[i].handle;
        runningRoutine_ = id;
        bool done = Routine::Step(h, endOfFrame);
        runningRoutine_ = 0;
        if (done) routines_[i].stopped = true;
    }
}

void Scheduler::Sweep() {
    std::erase_if(calls_, [&](const Call& c) {
        if (!c.cancelled && c.owner.Raw()) return false;
        Release(c.key);
        return true;
    });
    std::erase_if(routines_, [&](Running& r) {
        if (!r.stopped && r.owner.Raw()) return false;
        // Destroying a coroutine that is not suspended is undefined behaviour, so the running one
        // stays listed until a later Sweep.
        if (r.id == runningRoutine_) return false;
        r.handle.destroy();
        Release(r.key);
        return true;
    });
}

void Scheduler::Clear() {
    // The id counter is not reset, so a Coroutine handed out earlier cannot match a routine
    // started after this.
    calls_.clear();
    held_.clear();
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
}

}  // namespace engine
