#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;

enum class LoopType {
    Restart,   // every round runs from the start value to the end value
    PingPong,  // a round is there and back
};
// A loop count that never ends: such a tween has no completion.
constexpr int kLoopForever = -1;

// Options of one running tween (or delayed action), reached by its id. Setters on a tween that
// has ended change nothing. The usual form is a chain straight after creating it:
//   Tween::MoveLocalX(go, 112, 1).SetEase(Ease::OutSine).OnComplete([this] { ShowTea(); });
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(long id) : id_(id) {}

    long id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

    TweenHandle& SetEase(Ease ease);
    // Seconds before it starts moving; the start value is read when it does.
    TweenHandle& SetDelay(float seconds);
    // Starts from this value instead of the current one: a float for a one-value tween (a single axis,
    // an alpha, a rotation), a vector for a three-value one, a colour for a colour tween.
    TweenHandle& SetFrom(float value);
    TweenHandle& SetFrom(Vec3 value);
    TweenHandle& SetFrom(Color value);
    // count rounds (kLoopForever: endless). A ping-pong count of 2 is there, back, there, back.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // On unscaled time: it runs on while the time scale is 0.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // A spline tween: its duration follows from the path's length at this many units a second.
    TweenHandle& SetSpeed(float unitsPerSecond);
    // A spline tween turns the object's Z rotation so its X axis points along the path.
    TweenHandle& SetOrientToPath(bool orient = true);

    // Its callbacks belong to `owner` and are dropped, unheard, once it is gone; the tween itself
    // runs on. A controller chains `.OwnedBy(this)` and its callbacks may capture `this`:
    //   Tween::RotateZ(jug, 30, 0.75f).OwnedBy(this).OnComplete([this] { PourFromTheJug(); });
    TweenHandle& OwnedBy(Component* owner);

    // When it starts moving, after its delay.
    TweenHandle& OnStart(std::function<void()> fn);
    // After every step it writes.
    TweenHandle& OnUpdate(std::function<void()> fn);
    // The value of a float or vector value tween, every step.
    TweenHandle& OnUpdate(std::function<void(float)> fn);
    TweenHandle& OnUpdate(std::function<void(Vec3)> fn);
    // Once it has landed on its end; never after a cancel or the end of its object.
    TweenHandle& OnComplete(std::function<void()> fn);

private:
    long id_ = 0;
};

}  // namespace engine
