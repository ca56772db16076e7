/*
 * Lays tweens, waits and callbacks out in time by giving their TweenRunner records a start offset.
 * A TweenSequence holds only an id, so copies build the same timeline, and the positions live in
 * the shared SequenceRecord. Each building call first looks the sequence up, then the tween if it
 * takes one; if either is unusable it logs and returns itself, so a chain carries on without that
 * item.
 */
#include "engine/tween/tween_sequence.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"

namespace engine {

namespace {

// Null means the error has been logged already. The pointer is fetched anew for each call, because
// the runner erases sequences with nothing left on them.
SequenceRecord* Live(long id, const char* what) {
    SequenceRecord* s = TweenRunner::Get().FindSequence(id);
    if (!s || s->cancelled) {
        Log::Error(Str("TweenSequence::", what, ": sequence ", id,
                       s ? " was cancelled" : " has ended or never was"));
        return nullptr;
    }
    return s;
}

// A tween that may go on a timeline: still waiting to start and on no other timeline.
TweenRecord* Fresh(long sequence, TweenHandle tween, const char* what) {
    TweenRecord* r = TweenRunner::Get().Find(tween.id());
    if (!r) {
        Log::Error(Str("TweenSequence::", what, ": sequence ", sequence,
                       " got a tween that has ended or never was"));
        return nullptr;
    }
    // A started tween has already fixed its start values, and one on another sequence is counted
    // there, so neither can be moved.
    if (r->started || r->sequence) {
        Log::Error(Str("TweenSequence::", what, ": sequence ", sequence, " got tween ", r->id,
                       r->started ? ", which has already started" : ", which is on another sequence"));
        return nullptr;
    }
    return r;
}

// A callback is a delayed action of zero duration bound to the sequence's owner.
TweenRecord& Callback(long sequence, SequenceRecord& s, double at, std::function<void()> fn) {
    TweenRecord& r = TweenRunner::Get().Add(TweenKind::Call, s.owner.Raw(), 0);
    // An owner that is already gone still binds: the callback must not outlive it.
    r.bound = s.bound;
    r.onComplete = std::move(fn);
    TweenRunner::Get().Place(sequence, s, r, at);
    return r;
}

}  // namespace

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    SequenceRecord* s = Live(id_, "Append");
    TweenRecord* r = s ? Fresh(id_, tween, "Append") : nullptr;
    if (!r) return *this;
    TweenRunner::Get().Place(id_, *s, *r, s->cursor);
    // Must be saved before the cursor moves. With the cursor at 1, a delay of 0.5 and a duration
    // of 2, the tween is placed at 1 and the cursor goes to 3.5.
    s->lastStart = s->cursor;
    s->cursor += TweenRunner::Span(*r);
    s->end = std::max(s->end, s->cursor);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    SequenceRecord* s = Live(id_, "AppendInterval");
    if (!s) return *this;
    if (seconds < 0) {
        Log::Error(Str("TweenSequence::AppendInterval: sequence ", id_, " cannot wait below 0 seconds (",
                       seconds, ")"));
        return *this;
    }
    s->cursor += seconds;
    s->end = std::max(s->end, s->cursor);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    SequenceRecord* s = Live(id_, "AppendCallback");
    // Leaves `lastStart` alone, so a Join after a callback still pairs with the last tween. `end`
    // needs no update, as it is never behind the cursor.
    if (s && fn) Callback(id_, *s, s->cursor, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
    SequenceRecord* s = Live(id_, "Join");
    TweenRecord* r = s ? Fresh(id_, tween, "Join") : nullptr;
    if (!r) return *this;
    TweenRunner::Get().Place(id_, *s, *r, s->lastStart);
    // With the last start at 1 and the cursor at 2, a joined span of 3 moves the cursor to 4; a
    // shorter span of 0.5 leaves it at 2.
    s->cursor = std::max(s->cursor, s->lastStart + TweenRunner::Span(*r));
    s->end = std::max(s->end, s->cursor);
    return *this;
}

TweenSequence& TweenSequence::Insert(float at, TweenHandle tween) {
    SequenceRecord* s = Live(id_, "Insert");
    TweenRecord* r = s ? Fresh(id_, tween, "Insert") : nullptr;
    if (!r) return *this;
    if (at < 0) {
        Log::Error(
            Str("TweenSequence::Insert: sequence ", id_, " has no time below 0 (", at, "); placed at 0"));
        at = 0;
    }
    TweenRunner::Get().Place(id_, *s, *r, at);
    // A following Join starts with this inserted tween and may then move the cursor.
    s->lastStart = at;
    s->end = std::max(s->end, at + TweenRunner::Span(*r));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> fn) {
    SequenceRecord* s = Live(id_, "InsertCallback");
    if (!s || !fn) return *this;
    if (at < 0) {
        Log::Error(Str("TweenSequence::InsertCallback: sequence ", id_, " has no time below 0 (", at,
                       "); placed at 0"));
        at = 0;
    }
    Callback(id_, *s, at, std::move(fn));
    // The time may lie beyond everything placed so far, so the end has to be stretched here.
    s->end = std::max(s->end, static_cast<double>(at));
    return *this;
}

// Gives 0 once the runner has dropped the sequence, the same as for an empty one.
float TweenSequence::Position() const {
    const SequenceRecord* s = TweenRunner::Get().FindSequence(id_);
    return s ? static_cast<float>(s->cursor) : 0;
}

float TweenSequence::Duration() const {
    const SequenceRecord* s = TweenRunner::Get().FindSequence(id_);
    return s ? static_cast<float>(s->end) : 0;
}

bool TweenSequence::IsRunning() const {
    return TweenRunner::Get().IsRunning(id_);
}

void TweenSequence::Cancel() {
    TweenRunner::Get().Cancel(id_);
}

}  // namespace engine
