/*
 * Changes the options of a tween through its id. Each setter looks the record up in the
 * TweenRunner again, so a handle holds no pointer that could dangle, and an id that finds no
 * record makes the call do nothing. Options that do not fit the tween's kind are logged and mostly
 * leave the record as it was; a negative delay and a ping-pong of sprite frames are corrected
 * instead. Every setter returns the handle, so a chain carries on after an error. Callbacks are
 * only stored here, not called.
 */
#include "engine/tween/tween_handle.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_runner.h"

namespace engine {

namespace {

// Wording for error messages only. The switch has no default, so compilers that check enum
// switches can point out a kind added without a name.
const char* KindName(const TweenRecord& r) {
    switch (r.kind) {
        case TweenKind::Position:
            return "move";
        case TweenKind::LocalPosition:
            return "local move";
        case TweenKind::LocalOffset:
            return "move by";
        case TweenKind::LocalEuler:
        case TweenKind::WorldEuler:
            return "rotate";
        case TweenKind::TurnZ:
            return "rotate by";
        case TweenKind::LocalScale:
            return "scale";
        case TweenKind::GraphicAlpha:
            return "alpha";
        case TweenKind::GraphicColor:
            return "colour";
        case TweenKind::GroupAlpha:
            return "canvas alpha";
        case TweenKind::Float:
            return "float value";
        case TweenKind::Vector:
            return "vector value";
        case TweenKind::Frames:
            return "sprite frames";
        case TweenKind::Path:
            return "spline";
        case TweenKind::Call:
            return "delayed call";
    }
    return "?";
}

// Starts an error message with the setter's name, the kind and, if the target is not null, the
// object's path. The callers add the rest of the sentence, so their text begins with a space.
std::string Named(const TweenRecord& r, const char* option) {
    auto* go = static_cast<GameObject*>(r.target.Raw());
    return Str(option, ": the ", KindName(r), " tween", go ? Str(" on \"", go->Path(), "\"") : std::string());
}

// Kinds whose first three slots are x, y and z, chosen by the mask. TurnZ is left out although its
// mask is kX: its number is an angle in slot 0, not a value for the X axis.
bool AxisKind(TweenKind k) {
    return k == TweenKind::Position || k == TweenKind::LocalPosition || k == TweenKind::LocalScale ||
           k == TweenKind::LocalEuler || k == TweenKind::WorldEuler || k == TweenKind::LocalOffset;
}

// The axis of a one-axis tween, or -1.
int SingleAxis(const TweenRecord& r) {
    if (!AxisKind(r.kind)) return -1;
    // A mask of 4 matches 1 << 2 and gives slot 2. A mask with several bits, such as 7, equals no
    // single bit and falls through to -1.
    for (int i = 0; i < 3; ++i)
        if (r.mask == (1 << i)) return i;
    return -1;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* r = TweenRunner::Get().Find(id_)) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenRecord* r = TweenRunner::Get().Find(id_)) {
        if (seconds < 0) {
            Log::Error(Str(Named(*r, "SetDelay"), " cannot wait below 0 seconds (", seconds, ")"));
            seconds = 0;
        }
        // For a delayed call this replaces the wait given to DelayedCall, because both use the
        // same field.
        r->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetFrom(float value) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    // The slot follows the axis, so a start value for MoveLocalZ lands in from[2], beside its end
    // value in to[2].
    int slot = SingleAxis(*r);
    // These kinds are not axis kinds but also hold one number, kept in slot 0. What is still
    // without a slot after this has no single start value and is refused.
    if (slot < 0 && (r->kind == TweenKind::TurnZ || r->kind == TweenKind::GraphicAlpha ||
                     r->kind == TweenKind::GroupAlpha || r->kind == TweenKind::Float))
        slot = 0;
    if (slot < 0) {
        Log::Error(Str(Named(*r, "SetFrom"), " takes ",
                       r->kind == TweenKind::GraphicColor ? "a colour" : "a vector", ", not a single value"));
        return *this;
    }
    r->from[slot] = value;
    // Marks the start as given, so that it is used instead of the object's current value.
    r->hasFrom = true;
    return *this;
}

TweenHandle& TweenHandle::SetFrom(Vec3 value) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    // The full mask is required: on a one-axis tween such as MoveX a vector would carry two
    // numbers that have no use, so it must take the float form. Vector value tweens have no axis
    // mask to check and are accepted by kind.
    if (!((AxisKind(r->kind) && r->mask == 0b111) || r->kind == TweenKind::Vector)) {
        Log::Error(Str(Named(*r, "SetFrom"), " does not take a vector"));
        return *this;
    }
    r->from[0] = value.x, r->from[1] = value.y, r->from[2] = value.z;
    r->hasFrom = true;
    return *this;
}

TweenHandle& TweenHandle::SetFrom(Color value) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    if (r->kind != TweenKind::GraphicColor) {
        Log::Error(Str(Named(*r, "SetFrom"), " does not take a colour"));
        return *this;
    }
    // Alpha uses slot 3, matching where Tween::ColorTo puts the end alpha.
    r->from[0] = value.r, r->from[1] = value.g, r->from[2] = value.b, r->from[3] = value.a;
    r->hasFrom = true;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    // kLoopForever is -1, so 0 and anything below -1 are refused and the earlier loop settings
    // stay.
    if (count == 0 || count < kLoopForever) {
        Log::Error(Str(Named(*r, "SetLoops"), " needs a count of at least 1 or kLoopForever, got ", count));
        return *this;
    }
    // Only the loop type is corrected; the count asked for is still applied below.
    if (r->kind == TweenKind::Frames && type == LoopType::PingPong) {
        Log::Error(Str(Named(*r, "SetLoops"), " only restarts; it cannot ping-pong"));
        type = LoopType::Restart;
    }
    r->loops = count;
    r->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    // Returning when nothing changes is needed, not just quicker: a second call with the same
    // value would otherwise shift `begin` again.
    if (!r || r->unscaled == ignore) return *this;
    // A tween inside a sequence must stay in step with the sequence's other parts, so it cannot
    // change clock alone.
    if (r->sequence) {
        Log::Error(Str(Named(*r, "SetIgnoreTimeScale"), " runs on its sequence's clock"));
        return *this;
    }
    // The same moment on the other clock, so time already waited is kept.
    const double shift = Time::unscaledTimeExact() - Time::timeExact();
    // With scaled time 10, unscaled time 14 and begin 9, the shift is 4 and begin becomes 13: one
    // second has passed on either clock. Switching back subtracts the current difference.
    r->begin += ignore ? shift : -shift;
    r->unscaled = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetSpeed(float unitsPerSecond) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    // The kind is tested first because only a spline tween has a path to measure. The negated
    // comparison refuses a NaN speed along with 0 and below.
    if (r->kind != TweenKind::Path || !(unitsPerSecond > 0)) {
        Log::Error(
            Str(Named(*r, "SetSpeed"),
                r->kind != TweenKind::Path ? " has no path to measure" : " needs a speed above 0, got ",
                r->kind != TweenKind::Path ? "" : Str(unitsPerSecond)));
        return *this;
    }
    r->speed = unitsPerSecond;
    // Overrides the time given to MoveSpline: a path 300 long at 150 units a second takes 2
    // seconds. MoveSpline stores the path before it returns the handle, so it is there to measure.
    r->duration = r->path->Length() / unitsPerSecond;
    return *this;
}

TweenHandle& TweenHandle::SetOrientToPath(bool orient) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    if (r->kind != TweenKind::Path) {
        Log::Error(Str(Named(*r, "SetOrientToPath"), " has no path to face along"));
        return *this;
    }
    r->orient = orient;
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (TweenRecord* r = TweenRunner::Get().Find(id_)) r->onStart = std::move(fn);
    return *this;
}

// This callback and the float and vector ones have separate fields, so a value tween can hold a
// plain one and a typed one together. Setting the same form twice replaces the first.
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = TweenRunner::Get().Find(id_)) r->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    // Checked by kind so that a callback that would have no float to receive is reported here
    // rather than silently kept.
    if (r->kind != TweenKind::Float) {
        Log::Error(Str(Named(*r, "OnUpdate"), " has no float value to report"));
        return *this;
    }
    r->onFloat = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(Vec3)> fn) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    if (r->kind != TweenKind::Vector) {
        Log::Error(Str(Named(*r, "OnUpdate"), " has no vector value to report"));
        return *this;
    }
    r->onVector = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OwnedBy(Component* owner) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    r->callbackOwner.Set(owner);
    // The flag tells a tween that was never given an owner from one whose owner is null or gone;
    // the reference alone could look the same in both cases.
    r->callbacksBound = true;  // a null or gone owner still binds: nothing may outlive it
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    TweenRecord* r = TweenRunner::Get().Find(id_);
    if (!r) return *this;
    // The delayed action itself is stored in onComplete, so setting another here would replace it
    // and the original would never run.
    if (r->kind == TweenKind::Call) {
        Log::Error(Str(Named(*r, "OnComplete"), " already has its action"));
        return *this;
    }
    r->onComplete = std::move(fn);
    return *this;
}

}  // namespace engine
