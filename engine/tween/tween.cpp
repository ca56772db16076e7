/*
 * Starts tweens by adding a record to the shared TweenRunner and handing back a handle that
 * carries the record's id. Make is the common path for tweens that drive an object towards an end
 * value; values, sprite frames and delayed calls fill their records directly because they need
 * other fields. Input that cannot run is logged and gives an empty handle, while a negative time
 * is logged and runs as 0. Cancelling, queries and the frame update pass straight to the same
 * runner, so they see what the creating calls added.
 */
#include "engine/tween/tween.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// One bit per axis, with axis i at 1 << i, so the bit's position is also the index into the
// record's from and to arrays. TweenHandle::SetFrom depends on this to find the slot of a one-axis
// tween.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXYZ = 7;

std::string Where(const char* what, GameObject* go) {
    return go ? Str("Tween::", what, " on \"", go->Path(), "\"") : Str("Tween::", what);
}

// Written as time >= 0 so that a NaN also fails the test and becomes 0. The object is used only
// for the message and may be null.
float CheckedTime(const char* what, GameObject* go, float time) {
    if (time >= 0) return time;
    Log::Error(Str(Where(what, go), ": a duration below 0 (", time, ") runs as 0"));
    return 0;
}

// The null check comes before Add, so a failed call leaves no record behind. The mask tells which
// parts of `to` count: MoveY passes {0, to, 0} with kY, and the zeros are only filler.
TweenHandle Make(const char* what, TweenKind kind, GameObject* go, float time, uint8_t mask, Vec3 to) {
    if (!go) {
        Log::Error(Str(Where(what, nullptr), ": no object to tween"));
        return {};
    }
    TweenRecord& r = TweenRunner::Get().Add(kind, go, CheckedTime(what, go, time));
    r.mask = mask;
    r.to[0] = to.x;
    r.to[1] = to.y;
    r.to[2] = to.z;
    return TweenHandle(r.id);
}

}  // namespace

TweenHandle Tween::Move(GameObject* go, Vec3 to, float time) {
    return Make("Move", TweenKind::Position, go, time, kXYZ, to);
}
TweenHandle Tween::MoveX(GameObject* go, float to, float time) {
    return Make("MoveX", TweenKind::Position, go, time, kX, {to, 0, 0});
}
TweenHandle Tween::MoveY(GameObject* go, float to, float time) {
    return Make("MoveY", TweenKind::Position, go, time, kY, {0, to, 0});
}
TweenHandle Tween::MoveLocal(GameObject* go, Vec3 to, float time) {
    return Make("MoveLocal", TweenKind::LocalPosition, go, time, kXYZ, to);
}
TweenHandle Tween::MoveLocalX(GameObject* go, float to, float time) {
    return Make("MoveLocalX", TweenKind::LocalPosition, go, time, kX, {to, 0, 0});
}
TweenHandle Tween::MoveLocalY(GameObject* go, float to, float time) {
    return Make("MoveLocalY", TweenKind::LocalPosition, go, time, kY, {0, to, 0});
}
TweenHandle Tween::MoveLocalZ(GameObject* go, float to, float time) {
    return Make("MoveLocalZ", TweenKind::LocalPosition, go, time, kZ, {0, 0, to});
}
// Here `to` holds the offset itself, not an end position; the LocalOffset kind marks the
// difference.
TweenHandle Tween::MoveBy(GameObject* go, Vec3 offset, float time) {
    return Make("MoveBy", TweenKind::LocalOffset, go, time, kXYZ, offset);
}

TweenHandle Tween::RotateZ(GameObject* go, float degrees, float time) {
    return Make("RotateZ", TweenKind::LocalEuler, go, time, kZ, {0, 0, degrees});
}
TweenHandle Tween::RotateLocal(GameObject* go, Vec3 euler, float time) {
    return Make("RotateLocal", TweenKind::LocalEuler, go, time, kXYZ, euler);
}
// The turn is about Z, but its single angle is kept in slot 0, hence kX. SetFrom(float) uses slot
// 0 for TurnZ too, so the two must change together.
TweenHandle Tween::RotateBy(GameObject* go, float degrees, float time) {
    return Make("RotateBy", TweenKind::TurnZ, go, time, kX, {degrees, 0, 0});
}

TweenHandle Tween::Scale(GameObject* go, Vec3 to, float time) {
    return Make("Scale", TweenKind::LocalScale, go, time, kXYZ, to);
}
TweenHandle Tween::ScaleX(GameObject* go, float to, float time) {
    return Make("ScaleX", TweenKind::LocalScale, go, time, kX, {to, 0, 0});
}
TweenHandle Tween::ScaleY(GameObject* go, float to, float time) {
    return Make("ScaleY", TweenKind::LocalScale, go, time, kY, {0, to, 0});
}

// A single number such as this alpha goes in slot 0, where SetFrom(float) also writes for the
// alpha kinds.
TweenHandle Tween::Alpha(GameObject* go, float to, float time) {
    return Make("Alpha", TweenKind::GraphicAlpha, go, time, kX, {to, 0, 0});
}
TweenHandle Tween::ColorTo(GameObject* go, Color to, float time) {
    TweenHandle h = Make("ColorTo", TweenKind::GraphicColor, go, time, kXYZ, {to.r, to.g, to.b});
    // Make carries three numbers, so the alpha is added afterwards in slot 3. The lookup is
    // checked because Make returns an empty handle when the object is null.
    if (TweenRecord* r = TweenRunner::Get().Find(h.id())) r->to[3] = to.a;
    return h;
}
TweenHandle Tween::CanvasAlpha(GameObject* go, float to, float time) {
    return Make("CanvasAlpha", TweenKind::GroupAlpha, go, time, kX, {to, 0, 0});
}

// Unlike Make, this does not refuse a null owner.
TweenHandle Tween::Value(GameObject* owner, float from, float to, float time) {
    TweenRecord& r = TweenRunner::Get().Add(TweenKind::Float, owner, CheckedTime("Value", owner, time));
    r.from[0] = from;
    r.to[0] = to;
    // The caller gives the start, so it is marked as known; a plain value has no property on the
    // object to read it from.
    r.hasFrom = true;
    return TweenHandle(r.id);
}
TweenHandle Tween::Value(GameObject* owner, Vec3 from, Vec3 to, float time) {
    TweenRecord& r = TweenRunner::Get().Add(TweenKind::Vector, owner, CheckedTime("Value", owner, time));
    r.from[0] = from.x, r.from[1] = from.y, r.from[2] = from.z;
    r.to[0] = to.x, r.to[1] = to.y, r.to[2] = to.z;
    r.hasFrom = true;
    return TweenHandle(r.id);
}

TweenHandle Tween::SpriteFrames(Image* image, std::vector<Sprite> frames, float framesPerSecond) {
    GameObject* go = image ? image->gameObject() : nullptr;
    if (!go) {
        Log::Error("Tween::SpriteFrames: no image to animate");
        return {};
    }
    // The negated comparison also turns away a NaN frame rate, and a rate of 0 must not reach the
    // division below.
    if (frames.empty() || !(framesPerSecond > 0)) {
        Log::Error(Str(Where("SpriteFrames", go),
                       ": needs at least one sprite and a frame rate above 0, got ", frames.size(),
                       " sprites at ", framesPerSecond, " a second"));
        return {};
    }
    // One round lasts as long as all frames together: 12 sprites at 24 a second take 0.5 seconds.
    // The size has to be read here, before the vector is moved into the record.
    TweenRecord& r = TweenRunner::Get().Add(TweenKind::Frames, go, frames.size() / framesPerSecond);
    // The record keeps the image as well as its object, so the frames go to the image that was
    // passed in.
    r.part.Set(image);
    r.fps = framesPerSecond;
    r.frames = std::move(frames);
    // Endless unless the caller replaces it with SetLoops on the returned handle.
    r.loops = kLoopForever;
    return TweenHandle(r.id);
}

TweenHandle Tween::MoveSpline(GameObject* go, const Spline& path, float time) {
    // A null object skips this check on purpose, so that Make reports the missing object instead.
    if (go && !path.valid()) {
        Log::Error(
            Str(Where("MoveSpline", go), ": a path needs at least four points, got ", path.points().size()));
        return {};
    }
    TweenHandle h = Make("MoveSpline", TweenKind::Path, go, time, kXYZ, {});
    // The record gets its own copy of the path, so the caller's Spline may be destroyed while the
    // tween runs. The zero end value given to Make is only filler, since the positions come from
    // the path.
    if (TweenRecord* r = TweenRunner::Get().Find(h.id())) r->path = std::make_shared<const Spline>(path);
    return h;
}

TweenHandle Tween::DelayedCall(GameObject* owner, float delay, std::function<void()> action) {
    if (!action) {
        Log::Error(Str(Where("DelayedCall", owner), ": no action to call"));
        return {};
    }
    // A delayed call is a record of no duration: the whole wait is in `delay`, and the action sits
    // in onComplete. That is why TweenHandle::OnComplete refuses this kind, and why SetDelay on
    // the handle changes the wait.
    TweenRecord& r = TweenRunner::Get().Add(TweenKind::Call, owner, 0);
    r.delay = CheckedTime("DelayedCall", owner, delay);
    r.onComplete = std::move(action);
    return TweenHandle(r.id);
}

TweenHandle Tween::DelayedCall(Component* owner, float delay, std::function<void()> action) {
    if (!action) {
        Log::Error(Str(Where("DelayedCall", owner ? owner->gameObject() : nullptr), ": no action to call"));
        return {};
    }
    // The runner is given the component itself, not its object, so the action is bound to the
    // component's life. The object is looked up only to name it in error messages.
    TweenRecord& r = TweenRunner::Get().Add(TweenKind::Call, owner, 0);
    r.delay = CheckedTime("DelayedCall", owner ? owner->gameObject() : nullptr, delay);
    r.onComplete = std::move(action);
    return TweenHandle(r.id);
}

TweenSequence Tween::Sequence(GameObject* owner) {
    return TweenSequence(TweenRunner::Get().AddSequence(owner));
}
TweenSequence Tween::Sequence(Component* owner) {
    return TweenSequence(TweenRunner::Get().AddSequence(owner));
}

void Tween::Cancel(GameObject* go) {
    TweenRunner::Get().CancelObject(go);
}
void Tween::Cancel(long id) {
    TweenRunner::Get().Cancel(id);
}
void Tween::CancelAll() {
    TweenRunner::Get().CancelAll();
}
bool Tween::IsTweening(GameObject* go) {
    return TweenRunner::Get().IsTweening(go);
}
bool Tween::IsRunning(long id) {
    return TweenRunner::Get().IsRunning(id);
}
size_t Tween::Count() {
    return TweenRunner::Get().Count();
}
void Tween::Update() {
    TweenRunner::Get().Update();
}

}  // namespace engine
