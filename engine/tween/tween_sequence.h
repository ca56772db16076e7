#pragma once

#include <functional>

#include "engine/tween/tween_handle.h"

namespace engine {

// Tweens, waits and callbacks on one timeline that starts when the sequence is made. Times are
// seconds from that start; an appended tween's own delay comes on top of its place.
//   auto s = Tween::Sequence(gameObject());
//   s.Append(Tween::Scale(go, {1.1f, 0.9f, 0}, 0.125f)).AppendInterval(0.1f).AppendCallback([] { … });
class TweenSequence {
public:
    TweenSequence() = default;
    explicit TweenSequence(long id) : id_(id) {}

    long id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

    // Starts where the timeline stands and moves it to the tween's end.
    TweenSequence& Append(TweenHandle tween);
    TweenSequence& AppendInterval(float seconds);
    // Runs where the timeline stands; does not move it.
    TweenSequence& AppendCallback(std::function<void()> fn);
    // Starts together with the tween placed before it; the timeline moves on to whichever ends later.
    TweenSequence& Join(TweenHandle tween);
    // At a time from the start; the timeline does not move.
    TweenSequence& Insert(float at, TweenHandle tween);
    TweenSequence& InsertCallback(float at, std::function<void()> fn);

    // Where the timeline stands: the next append starts here.
    float Position() const;
    // The end of the last thing on it that ends (endless tweens count by their start).
    float Duration() const;
    // Whether anything of it is still waiting or running.
    bool IsRunning() const;
    void Cancel();

private:
    long id_ = 0;
};

}  // namespace engine
