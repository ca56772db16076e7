#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
struct MethodInfo;

// Delayed calls, repeating calls and timed routines of every component, on one clock.
class Scheduler {
public:
    void AddCall(Component* owner, const MethodInfo* method, double due, float period, bool repeating);
    void CancelCalls(const Component* owner, const std::string* method);  // null: every call
    bool HasCalls(const Component* owner, const std::string* method) const;

    long AddRoutine(Component* owner, Routine::Handle h);
    void StopRoutine(const Component* owner, long id);
    void StopRoutines(const Component* owner);

    // Frame phase 4: due calls and routines whose wait is over.
    void Tick();
    // Frame phase 6: routines waiting for the end of the frame.
    void TickEndOfFrame();
    void Clear();

    size_t callCount() const { return calls_.size(); }
    // The id the next routine will get; ids only grow.
    long nextRoutineId() const { return nextRoutine_; }
    size_t routineCount() const { return routines_.size(); }

private:
    struct Call {
        RefBase owner;
        const MethodInfo* method;
        double due;
        float period;
        bool repeating;
        long seq;
        bool cancelled = false;
    };
    struct Running {
        RefBase owner;
        Routine::Handle handle;
        long id;
        bool stopped = false;
    };
    void TickRoutines(bool endOfFrame);
    void Sweep();

    std::vector<Call> calls_;
    std::vector<Running> routines_;
    long nextSeq_ = 1;
    long nextRoutine_ = 1;
    long runningRoutine_ = 0;  // the routine being resumed, which must not be freed under itself
};

}  // namespace engine
