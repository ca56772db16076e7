#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's C++ library still keeps coroutines under experimental; its compiler finds
// them through std as well.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed routine: a coroutine started with Script::StartCoroutine that waits with
// co_await Wait(s), EndOfFrame(), NextFrame(), WaitWhile(cond) or another Routine.
class Routine {
public:
    enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, While, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        long frame = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it to its end before the caller goes on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

    // True once the routine's wait is over and it may resume now.
    static bool Ready(Handle h, bool endOfFrame);
    // Resumes `h` (and the routine it awaits) if its wait is over; true when it has ended.
    static bool Step(Handle h, bool endOfFrame);

private:
    Handle h_;
};

struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled seconds: frozen at time scale 0.
inline WaitAwaiter Wait(float seconds) { return {Routine::WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0, {}}; }
// Resumes after the frame has been drawn.
inline WaitAwaiter EndOfFrame() { return {Routine::WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {Routine::WaitKind::While, 0, std::move(condition)};
}
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {Routine::WaitKind::While, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
