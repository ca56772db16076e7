#pragma once

#include <string>
#include <unordered_map>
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
        const Object* key;  // the owner, for the count once it is gone
        const MethodInfo* method;
        double due;
        float period;
        bool repeating;
        long seq;
        bool cancelled = false;
    };
    struct Running {
        RefBase owner;
        const Object* key;
        Routine::Handle handle;
        long id;
        bool stopped = false;
    };
    void TickRoutines(bool endOfFrame);
    void Sweep();
    bool Owns(const Object* owner) const { return held_.count(owner) != 0; }
    void Release(const Object* owner);

    std::vector<Call> calls_;
    std::vector<Running> routines_;
    long nextSeq_ = 1;
    long nextRoutine_ = 1;
    long runningRoutine_ = 0;  // the routine being resumed, which must not be freed under itself
    // Calls and routines held for each owner: a component going away with none (most of a
    // scene at its teardown) needs no search through them.
    std::unordered_map<const Object*, int> held_;
};

}  // namespace engine
