/*
 * Advances tweens, delayed actions and sequences once per frame, from the hook that runs Update.
 * Add creates a heap record; Step waits out its delay, lets Begin read the start values once, then
 * has Write apply the eased blend and runs the callbacks. End only marks a record, and Sweep later
 * takes it out of the indexes and frees it, so callbacks may add or cancel tweens while the pass
 * is walking. A sequence owns no tweens: Place stamps its id and start time on a record, and a
 * live count tells Sweep when the sequence can go.
 */
#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// The same slack as the timers: a step that lands a hair short of a boundary still reaches it.
constexpr double kClockSlack = 1e-6;

// Registers both hooks during static initialisation; the comma expression exists only to give the
// constant a value.
const bool kHooks = (World::AddPhaseHook(FramePhase::Tweens, [] { TweenRunner::Get().Update(); }),
                     World::AddResetHook([] { TweenRunner::Get().Clear(); }), true);

// Gives exactly `b` at v = 1, so a finished tween lands on its target without rounding error. A
// `v` outside 0 to 1 extrapolates past the ends.
float Mix(float a, float b, float v) {
    return a * (1 - v) + b * v;
}

// The target angle reached the short way round from `from`.
float Closest(float from, float to) {
    // From 350 to 10, fmod gives -340, adding 360 makes it 20, and the result is 370. The result
    // may leave 0 to 360 on purpose, since a plain blend from 350 to 370 then turns the short way.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
}

// An object already being destroyed counts as gone even though its pointer can still be read.
bool Gone(const RefBase& ref) {
    const Object* o = ref.Raw();
    return !o || o->IsDestroying();
}

void Load(float out[4], Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Bit 0 is x, bit 1 is y and bit 2 is z: mask 0b101 replaces x and z and keeps the current y.
// Write passes in the value as it is now, so other code can move the free axes while the tween
// runs.
Vec3 Masked(Vec3 current, const float v[4], uint8_t mask) {
    if (mask & 1) current.x = v[0];
    if (mask & 2) current.y = v[1];
    if (mask & 4) current.z = v[2];
    return current;
}

}  // namespace

TweenRunner& TweenRunner::Get() {
    static TweenRunner runner;
    (void)kHooks;
    return runner;
}

// The returned reference stays valid when `live_` grows, because the vector holds pointers; it
// dies when the ended record is swept or the store is cleared.
TweenRecord& TweenRunner::Add(TweenKind kind, Object* target, float duration) {
    auto rec = std::make_unique<TweenRecord>();
    // Tweens and sequences draw from the same counter, so an id names one or the other; Cancel and
    // IsRunning depend on that.
    rec->id = nextId_++;
    rec->kind = kind;
    rec->duration = duration;
    rec->begin = Time::timeExact();
    // Remembered apart from the reference, so that a target that has gone can be told from one
    // that was never given.
    rec->bound = target != nullptr;
    rec->target.Set(target);
    TweenRecord& r = *rec;
    byId_.emplace(r.id, &r);
    if (target) {
        r.key = target;
        byObject_[target].push_back(&r);
    }
    live_.push_back(std::move(rec));
    return r;
}

// An ended record stays in the index until the sweep, so it is reported as missing here.
TweenRecord* TweenRunner::Find(long id) {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->ended ? nullptr : it->second;
}

long TweenRunner::AddSequence(Object* owner) {
    const long id = nextId_++;
    SequenceRecord& s = sequences_[id];
    s.owner.Set(owner);
    s.bound = owner != nullptr;
    // The timeline starts now, not when its first item is added.
    s.begin = Time::timeExact();
    s.madeInFrame = Time::frameCount();
    return id;
}

// Also returns cancelled sequences; the caller has to check the flag. The pointer survives later
// insertions into the map but not the erasing of this entry.
SequenceRecord* TweenRunner::FindSequence(long id) {
    auto it = sequences_.find(id);
    return it == sequences_.end() ? nullptr : &it->second;
}

void TweenRunner::Place(long sequence, SequenceRecord& s, TweenRecord& r, double offset) {
    // Replaces the creation time set by Add; the tween's own delay is still counted from this
    // point.
    r.begin = s.begin + offset;
    // The sequence's start was read from the scaled clock, so its tweens must be stepped on that
    // clock too.
    r.unscaled = false;
    r.sequence = sequence;
    r.holder = s.owner;
    r.holderBound = s.bound;
    // Sweep takes this back once per ended record, so a record may be placed only once.
    ++s.live;
}

// A delay of 0.5, a duration of 2 and 3 ping-pong loops give 0.5 + 4 * 3 = 12.5. One ping-pong
// loop is the way there and back, hence the doubled duration.
double TweenRunner::Span(const TweenRecord& r) {
    if (r.loops < 0) return r.delay;
    const double round = static_cast<double>(r.duration) * (r.loopType == LoopType::PingPong ? 2 : 1);
    return r.delay + round * r.loops;
}

void TweenRunner::Update() {
    updating_ = true;
    const double scaled = Time::timeExact();
    const double unscaled = Time::unscaledTimeExact();
    // Tweens made during this pass (from a callback) wait for the next frame; records stay put
    // until the sweep, so a callback may cancel anything, itself included.
    const size_t n = live_.size();
    // Goes by index because a callback that adds a tween can reallocate `live_`; the record behind
    // `r` does not move.
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = *live_[i];
        if (!r.ended) Step(r, r.unscaled ? unscaled : scaled);
    }
    updating_ = false;
    if (endedCount_ > 0) Sweep();
}

// Only the callbacks are dropped; the tween itself keeps running. Step repeats this after onStart
// and onUpdate, since either may destroy the owner.
void TweenRunner::DropOrphanCallbacks(TweenRecord& r) {
    if (!r.callbacksBound || !Gone(r.callbackOwner)) return;
    r.callbacksBound = false;
    r.onStart = r.onUpdate = r.onComplete = nullptr;
    r.onFloat = nullptr;
    r.onVector = nullptr;
}

// Runs one record for one frame: lifetime checks, delay, start, value, onUpdate, then onComplete.
// Any callback may end the record, so `ended` is checked again before going on. A record ended
// because its object is gone does not run onComplete.
void TweenRunner::Step(TweenRecord& r, double now) {
    if ((r.bound && Gone(r.target)) || (r.holderBound && Gone(r.holder))) {
        End(r);
        return;
    }
    DropOrphanCallbacks(r);
    const double t = now - r.begin;
    if (t + kClockSlack < r.delay) return;
    // Start values are read on the first step past the delay, so a tween picks up from wherever
    // the object is by then, not from where it was when the tween was made.
    if (!r.started) {
        r.started = true;
        if (!Begin(r)) {
            End(r);
            return;
        }
        if (r.onStart) {
            // Runs a copy, so the callback can replace the handler without destroying the function
            // that is executing.
            auto fn = r.onStart;
            fn();
            if (r.ended || (r.bound && Gone(r.target))) return;
            DropOrphanCallbacks(r);
        }
    }
    if (r.kind == TweenKind::Call) {
        // Taken out and run after End, so inside the callback this action already counts as
        // finished and its id is no longer found.
        auto fn = std::move(r.onComplete);
        End(r);
        if (fn) fn();
        return;
    }

    const bool pingPong = r.loopType == LoopType::PingPong;
    // The slack can let a step through just before the delay is over, which would make this
    // negative.
    const double e = std::max(0.0, t - r.delay);
    const double round = static_cast<double>(r.duration) * (pingPong ? 2 : 1);
    // An endless tween gets an infinite total, so only a duration of zero or less can make it
    // done.
    const double total = r.loops < 0 ? std::numeric_limits<double>::infinity() : round * r.loops;
    const bool done = r.duration <= 0 || e + kClockSlack >= total;

    if (r.kind == TweenKind::Frames) {
        const size_t count = r.frames.size();
        // At e = 0.5 with 10 frames per second and 3 sprites, floor(5) % 3 shows sprite 2. The
        // slack stops a product such as 2.9999999 from showing the previous sprite; a finished
        // tween rests on the last one.
        const size_t index =
            done ? count - 1 : static_cast<size_t>(std::floor(e * r.fps + kClockSlack)) % count;
        auto* image = static_cast<Image*>(r.part.Raw());
        if (!image || image->IsDestroying()) {
            End(r);
            return;
        }
        image->sprite = r.frames[index];
    } else {
        float p = 1;
        if (done) {
            // A finished ping-pong tween is back where it started.
            p = pingPong ? 0 : 1;
        } else {
            // With duration 2 and ping-pong, a round is 4: e = 7 leaves 3, p = 1.5, and folding
            // gives 0.5 on the way back. The `done` test has already caught durations of zero or
            // less, so the division is sound.
            p = static_cast<float>(std::fmod(e, round) / r.duration);
            if (pingPong && p > 1) p = 2 - p;
        }
        Write(r, EaseValue(r.ease, p));
        // Write ends the record when the component it drives is gone, and a value callback may
        // cancel the tween.
        if (r.ended) return;
    }
    if (r.onUpdate) {
        // Runs from a local so the callback may assign a new handler while it executes; the old
        // one is put back only if no new one was set.
        auto fn = std::move(r.onUpdate);
        fn();
        if (!r.onUpdate) r.onUpdate = std::move(fn);
        if (r.ended) return;
        DropOrphanCallbacks(r);
    }
    if (done) {
        auto fn = std::move(r.onComplete);
        End(r);
        if (fn) fn();
    }
}

// Fixes the start values, and for relative kinds the end values. Returning false makes Step end
// the tween before onStart or any write.
bool TweenRunner::Begin(TweenRecord& r) {
    // A delayed action's target may be any object: it is only what the action is bound to.
    if (r.kind == TweenKind::Call) return true;
    // Float and vector tweens may have no target, leaving both pointers null; their case below
    // touches neither.
    auto* go = static_cast<GameObject*>(r.target.Raw());
    Transform* tr = go ? go->transform() : nullptr;
    auto startAxes = [&](Vec3 current) {
        Load(r.start, current);
        // An explicit start value replaces only the masked axes.
        if (r.hasFrom)
            for (int i = 0; i < 3; ++i)
                if (r.mask & (1 << i)) r.start[i] = r.from[i];
    };
    switch (r.kind) {
        case TweenKind::Position:
            startAxes(tr->position());
            break;
        case TweenKind::LocalPosition:
            startAxes(tr->localPosition());
            break;
        case TweenKind::LocalScale:
            startAxes(tr->localScale());
            break;
        case TweenKind::LocalOffset:
            startAxes(tr->localPosition());
            // Turns the offset into an absolute end: start 3 and offset 2 give 5. This must happen
            // only once, which `started` ensures.
            for (int i = 0; i < 3; ++i) r.to[i] += r.start[i];
            break;
        case TweenKind::LocalEuler:
        case TweenKind::WorldEuler:
            startAxes(r.kind == TweenKind::LocalEuler ? tr->localEulerAngles() : tr->eulerAngles());
            for (int i = 0; i < 3; ++i)
                if (r.mask & (1 << i)) r.to[i] = Closest(r.start[i], r.to[i]);
            break;
        case TweenKind::TurnZ:
            r.start[0] = r.hasFrom ? r.from[0] : tr->localEulerAngles().z;
            // Not shortened to the nearest angle: a turn of 720 from 30 ends at 750 and makes two
            // full turns.
            r.to[0] += r.start[0];
            break;
        case TweenKind::GraphicAlpha:
        case TweenKind::GraphicColor: {
            auto* g = go->GetComponent<Graphic>();
            if (!g) {
                Log::Error(Str("tween on \"", go->Path(),
                               "\": ", r.kind == TweenKind::GraphicAlpha ? "an alpha" : "a colour",
                               " tween needs an image, raw image or text on the object itself"));
                return false;
            }
            // Kept so that Write need not look the component up each frame.
            r.part.Set(g);
            const Color c = g->color;
            const float now[4] = {c.r, c.g, c.b, c.a};
            if (r.kind == TweenKind::GraphicAlpha) {
                r.start[0] = r.hasFrom ? r.from[0] : c.a;
            } else {
                for (int i = 0; i < 4; ++i) r.start[i] = r.hasFrom ? r.from[i] : now[i];
            }
            break;
        }
        case TweenKind::GroupAlpha: {
            auto* group = go->GetComponent<CanvasGroup>();
            if (!group) {
                Log::Error(Str("tween on \"", go->Path(),
                               "\": a canvas alpha tween needs a canvas group on the object"));
                return false;
            }
            r.part.Set(group);
            r.start[0] = r.hasFrom ? r.from[0] : group->alpha;
            break;
        }
        case TweenKind::Float:
        case TweenKind::Vector:
            for (int i = 0; i < 3; ++i) r.start[i] = r.from[i];
            break;
        case TweenKind::Frames:
        case TweenKind::Path:
        case TweenKind::Call:
            break;
    }
    return true;
}

void TweenRunner::Write(TweenRecord& r, float v) {
    float x[4];
    // Blends all four slots whatever the kind; each case uses only the ones it needs.
    for (int i = 0; i < 4; ++i) x[i] = Mix(r.start[i], r.to[i], v);
    auto* go = static_cast<GameObject*>(r.target.Raw());
    switch (r.kind) {
        case TweenKind::Position:
            go->transform()->SetPosition(Masked(go->transform()->position(), x, r.mask));
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalOffset:
            go->transform()->SetLocalPosition(Masked(go->transform()->localPosition(), x, r.mask));
            break;
        case TweenKind::LocalScale:
            go->transform()->SetLocalScale(Masked(go->transform()->localScale(), x, r.mask));
            break;
        case TweenKind::LocalEuler:
            go->transform()->SetLocalEulerAngles(Masked(go->transform()->localEulerAngles(), x, r.mask));
            break;
        case TweenKind::WorldEuler:
            go->transform()->SetEulerAngles(Masked(go->transform()->eulerAngles(), x, r.mask));
            break;
        case TweenKind::TurnZ: {
            Vec3 e = go->transform()->localEulerAngles();
            e.z = x[0];
            go->transform()->SetLocalEulerAngles(e);
            break;
        }
        case TweenKind::GraphicAlpha:
        case TweenKind::GraphicColor: {
            auto* g = static_cast<Graphic*>(r.part.Raw());
            if (!g || g->IsDestroying()) {
                End(r);
                return;
            }
            if (r.kind == TweenKind::GraphicAlpha) {
                g->color.a = x[0];
            } else {
                g->color = {x[0], x[1], x[2], x[3]};
            }
            break;
        }
        case TweenKind::GroupAlpha: {
            auto* group = static_cast<CanvasGroup*>(r.part.Raw());
            if (!group || group->IsDestroying()) {
                End(r);
                return;
            }
            group->alpha = x[0];
            break;
        }
        case TweenKind::Float:
            if (r.onFloat) {
                auto fn = std::move(r.onFloat);
                fn(x[0]);
                if (!r.onFloat) r.onFloat = std::move(fn);
            }
            break;
        case TweenKind::Vector:
            if (r.onVector) {
                auto fn = std::move(r.onVector);
                fn(Vec3{x[0], x[1], x[2]});
                if (!r.onVector) r.onVector = std::move(fn);
            }
            break;
        case TweenKind::Path: {
            Transform* tr = go->transform();
            // A path ignores the blended slots and feeds the eased value straight to the spline.
            tr->SetPosition(r.path->Point(v));
            if (r.orient) {
                const Vec3 d = r.path->Direction(v);
                // Where the path has no direction in the plane the last rotation stays. A
                // direction of (0, 1) gives 90 degrees.
                if (d.x != 0 || d.y != 0)
                    tr->SetRotation(Quat::Euler({0, 0, std::atan2(d.y, d.x) * kRad2Deg}));
            }
            break;
        }
        case TweenKind::Frames:
        case TweenKind::Call:
            break;
    }
}

void TweenRunner::End(TweenRecord& r) {
    // Ending twice must not count twice, as Count subtracts `endedCount_` from the number of
    // records.
    if (r.ended) return;
    r.ended = true;
    ++endedCount_;
}

// The indexes hold raw pointers, so each ended record leaves them before `live_` frees it.
void TweenRunner::Sweep() {
    for (const auto& rec : live_) {
        if (!rec->ended) continue;
        byId_.erase(rec->id);
        // Uses the stored address because the target reference may no longer lead to the object.
        if (rec->key)
            if (auto it = byObject_.find(rec->key); it != byObject_.end()) {
                auto& list = it->second;
                list.erase(std::find(list.begin(), list.end(), rec.get()));
                if (list.empty()) byObject_.erase(it);
            }
        if (rec->sequence)
            if (auto it = sequences_.find(rec->sequence); it != sequences_.end()) --it->second.live;
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const auto& rec) { return rec->ended; }),
                live_.end());
    endedCount_ = 0;
    // A sequence made this frame may still be waiting for its first item.
    const long frame = Time::frameCount();
    std::erase_if(sequences_,
                  [frame](const auto& kv) { return kv.second.live <= 0 && kv.second.madeInFrame < frame; });
}

// Also cancels delayed actions bound to the object. End leaves the list being walked unchanged.
void TweenRunner::CancelObject(const Object* go) {
    if (!go) return;
    auto it = byObject_.find(go);
    if (it == byObject_.end()) return;
    for (TweenRecord* rec : it->second)
        if (!rec->ended && rec->target.Raw() == go) End(*rec);
}

void TweenRunner::Cancel(long id) {
    if (TweenRecord* r = Find(id)) {
        End(*r);
        return;
    }
    auto seq = sequences_.find(id);
    if (seq == sequences_.end()) return;
    // Stays set until the sweep, so TweenSequence refuses further items in the meantime.
    seq->second.cancelled = true;
    for (const auto& rec : live_)
        if (!rec->ended && rec->sequence == id) End(*rec);
}

void TweenRunner::CancelAll() {
    for (const auto& rec : live_) End(*rec);
}

// Delayed actions do not count, as they write nothing to the object.
bool TweenRunner::IsTweening(const Object* go) const {
    if (!go) return false;
    auto it = byObject_.find(go);
    if (it == byObject_.end()) return false;
    for (const TweenRecord* rec : it->second)
        if (!rec->ended && rec->kind != TweenKind::Call && rec->target.Raw() == go) return true;
    return false;
}

bool TweenRunner::IsRunning(long id) const {
    if (auto it = byId_.find(id); it != byId_.end()) return !it->second->ended;
    auto it = sequences_.find(id);
    if (it == sequences_.end()) return false;
    for (const auto& rec : live_)
        if (!rec->ended && rec->sequence == id) return true;
    return false;
}

size_t TweenRunner::Count() const {
    return live_.size() - endedCount_;
}

void TweenRunner::Clear() {
    if (updating_) {
        // From inside a callback: the pass still walks the records, so only end them.
        CancelAll();
        // The coming sweep looks sequences up with find, so it copes with them being gone already.
        sequences_.clear();
        return;
    }
    // Frees the records without running callbacks. `nextId_` is not reset, so a handle kept from
    // before cannot match a new tween.
    live_.clear();
    byId_.clear();
    byObject_.clear();
    sequences_.clear();
    endedCount_ = 0;
}

}  // namespace engine
