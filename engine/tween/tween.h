#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/spline.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_sequence.h"

namespace engine {

class Component;
class GameObject;
class Image;

// The tween facility. Every tween acts on one object and ends silently with it; it runs on scaled
// time unless told otherwise, advances once a frame after the timers, and is linear unless given an
// ease. The start value is read when it starts moving, after its delay. Durations are seconds.
class Tween {
public:
    // Position: world, local, one local or world axis, or by an offset from the local position.
    static TweenHandle Move(GameObject* go, Vec3 to, float time);
    static TweenHandle MoveX(GameObject* go, float to, float time);
    static TweenHandle MoveY(GameObject* go, float to, float time);
    static TweenHandle MoveLocal(GameObject* go, Vec3 to, float time);
    static TweenHandle MoveLocalX(GameObject* go, float to, float time);
    static TweenHandle MoveLocalY(GameObject* go, float to, float time);
    static TweenHandle MoveLocalZ(GameObject* go, float to, float time);
    static TweenHandle MoveBy(GameObject* go, Vec3 offset, float time);

    // Rotation of the local Euler angles, each the short way round; RotateBy turns by the angle as given.
    static TweenHandle RotateZ(GameObject* go, float degrees, float time);
    static TweenHandle RotateLocal(GameObject* go, Vec3 euler, float time);
    static TweenHandle RotateBy(GameObject* go, float degrees, float time);

    // Local scale.
    static TweenHandle Scale(GameObject* go, Vec3 to, float time);
    static TweenHandle ScaleX(GameObject* go, float to, float time);
    static TweenHandle ScaleY(GameObject* go, float to, float time);

    // Alpha or colour of the object's own image, raw image or text (not its children's).
    static TweenHandle Alpha(GameObject* go, float to, float time);
    static TweenHandle ColorTo(GameObject* go, Color to, float time);
    // Alpha of the object's canvas group.
    static TweenHandle CanvasAlpha(GameObject* go, float to, float time);

    // A value for an update callback; it belongs to `owner` and ends with it.
    static TweenHandle Value(GameObject* owner, float from, float to, float time);
    static TweenHandle Value(GameObject* owner, Vec3 from, Vec3 to, float time);

    // The image shows the frames in turn, framesPerSecond of them a second, looping forever;
    // SetLoops(1) plays them once and then completes on the last frame.
    static TweenHandle SpriteFrames(Image* image, std::vector<Sprite> frames, float framesPerSecond);

    // World position along the path; SetSpeed makes the duration follow from its length.
    static TweenHandle MoveSpline(GameObject* go, const Spline& path, float time);

    // `action` after `delay` seconds, unless `owner` is destroyed first (null: bound to nothing).
    // Cancelled by its id or by cancelling the owner's tweens.
    static TweenHandle DelayedCall(GameObject* owner, float delay, std::function<void()> action);
    // The same bound to a component: a controller's `[this]` action never outlives it.
    static TweenHandle DelayedCall(Component* owner, float delay, std::function<void()> action);
    static TweenHandle DelayedCall(std::nullptr_t, float delay, std::function<void()> action) {
        return DelayedCall(static_cast<GameObject*>(nullptr), delay, std::move(action));
    }

    // A timeline starting now. Its callbacks belong to `owner` (null: to nothing) and the whole
    // sequence ends if the owner is destroyed.
    static TweenSequence Sequence(GameObject* owner = nullptr);
    // Bound to a component (`Tween::Sequence(this)` in a controller): it ends when the component
    // goes, before its object does, so its callbacks may capture `this`.
    static TweenSequence Sequence(Component* owner);
    static TweenSequence Sequence(std::nullptr_t) { return Sequence(static_cast<GameObject*>(nullptr)); }

    // Every tween and delayed action on `go`, also those waiting inside sequences; not its children's.
    static void Cancel(GameObject* go);
    // A tween, a delayed action or a whole sequence.
    static void Cancel(long id);
    static void CancelAll();

    // Whether a tween (not a delayed action) on `go` is waiting or running.
    static bool IsTweening(GameObject* go);
    // Whether the tween, delayed action or sequence of this id is still waiting or running.
    static bool IsRunning(long id);
    // Tweens and delayed actions not yet ended.
    static size_t Count();

    // One frame's advance; the frame does it, tests and benchmarks may call it directly.
    static void Update();
};

}  // namespace engine
