/*
 * Turns a script's requests into entries of the world's scheduler. Names are resolved to
 * registered methods when the request is made, so a wrong name is logged there and not when the
 * call falls due. Due times are taken from the scaled clock, and cancelling, querying and stopping
 * are passed on with this script as the owner.
 */
#include "engine/core/script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
const MethodInfo* CallableByName(const Script& s, const std::string& method, const char* verb, const char* done) {
    const MethodInfo* m = s.Type().FindMethod(method);
    if (!m) {
        Log::Error(Str(s.Type().name, " on \"", s.name(), "\": no operation named \"", method, "\" to ", verb));
        return nullptr;
    }
    // Calls by name have no argument to give: they pass a bare Value().
    if (m->arg != Value::Kind::None) {
        Log::Error(Str(s.Type().name, ".", method, ": takes an argument and cannot be ", done));
        return nullptr;
    }
    return m;
}
}  // namespace

void Script::Invoke(const std::string& method, float delay) {
    if (const MethodInfo* m = CallableByName(*this, method, "invoke", "invoked"))
        World::scheduler().AddCall(this, m, Time::timeExact() + delay, 0, false);
}

void Script::InvokeRepeating(const std::string& method, float delay, float period) {
    // With a period of 0 the due time would not move past the clock, and Tick would repeat the
    // call up to its cap in each frame.
    if (period <= 0) {
        Log::Error(Str(Type().name, ".", method, ": a repeating call needs a period above 0, got ", period));
        return;
    }
    if (const MethodInfo* m = CallableByName(*this, method, "invoke", "invoked"))
        World::scheduler().AddCall(this, m, Time::timeExact() + delay, period, true);
}

void Script::CancelInvoke(const std::string& method) { World::scheduler().CancelCalls(this, &method); }
void Script::CancelInvoke() { World::scheduler().CancelCalls(this, nullptr); }
bool Script::IsInvoking(const std::string& method) const { return World::scheduler().HasCalls(this, &method); }
bool Script::IsInvoking() const { return World::scheduler().HasCalls(this, nullptr); }

Coroutine Script::StartCoroutine(Routine routine) {
    // From here the handle belongs to this function, so each way out has to destroy it or pass it
    // to the scheduler.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error(Str(Type().name, " on \"", name(), "\": cannot start a routine while the object is inactive"));
        h.destroy();
        return {};
    }
    return Coroutine{World::scheduler().AddRoutine(this, h)};
}

Coroutine Script::StartCoroutine(const std::string& method) {
    const MethodInfo* m = CallableByName(*this, method, "start", "started");
    if (!m) return {};
    // The operation starts its routine itself; the first one it starts is the one to hand back.
    const long first = World::scheduler().nextRoutineId();
    m->call(this, Value());
    // If the next id was 7 and is now 8 or more, routine 7 is the one returned, even if it started
    // others in its first step. If it is still 7, the method started none and the result is empty.
    return World::scheduler().nextRoutineId() > first ? Coroutine{first} : Coroutine{};
}

// An empty Coroutine has id 0 and stops nothing, as routine ids begin at 1.
void Script::StopCoroutine(Coroutine c) { World::scheduler().StopRoutine(this, c.id); }
void Script::StopAllCoroutines() { World::scheduler().StopRoutines(this); }

}  // namespace engine
