#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/spline.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class GameObject;

// What a tween writes. The axis kinds drive the axes in `mask` and keep the others where they were.
enum class TweenKind : uint8_t {
    Position,       // world, axes
    LocalPosition,  // axes
    LocalOffset,    // local, by an offset
    LocalEuler,     // axes, the short way round
    WorldEuler,     // axes, the short way round
    TurnZ,          // local Z by an angle
    LocalScale,     // axes
    GraphicAlpha,
    GraphicColor,
    GroupAlpha,
    Float,
    Vector,
    Frames,
    Path,
    Call,
};

struct TweenRecord {
    long id = 0;
    long sequence = 0;
    TweenKind kind = TweenKind::Call;
    uint8_t mask = 0b111;
    bool bound = false;           // `target` was given: the tween ends with it
    bool holderBound = false;     // in a sequence with an owner: ends with that too
    bool callbacksBound = false;  // the callbacks belong to `callbackOwner` and go with it
    bool unscaled = false;
    bool hasFrom = false;
    bool started = false;
    bool ended = false;  // landed, cancelled or its object gone; swept at the end of the frame
    bool orient = false;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    float speed = 0;
    double begin = 0;  // clock time its delay counts from
    float from[4] = {};
    float to[4] = {};
    float start[4] = {};
    RefBase target;
    const Object* key = nullptr;  // the target as it was made, for the index by object
    RefBase holder;
    RefBase callbackOwner;
    RefBase part;  // the graphic, group or image it writes, found when it starts
    std::shared_ptr<const Spline> path;
    std::vector<Sprite> frames;
    float fps = 0;
    std::function<void()> onStart, onUpdate, onComplete;
    std::function<void(float)> onFloat;
    std::function<void(Vec3)> onVector;
};

struct SequenceRecord {
    RefBase owner;
    bool bound = false;
    double begin = 0;
    double cursor = 0;     // where the next append goes
    double lastStart = 0;  // where the last placed tween starts, for a join
    double end = 0;
    int live = 0;
    long madeInFrame = 0;
    bool cancelled = false;
};

// The store behind Tween, TweenHandle and TweenSequence: every tween, delayed action and sequence
// that has not ended, advanced in the order they were made.
class TweenRunner {
public:
    static TweenRunner& Get();

    // `target` is a game object, or any object for a delayed action bound to it.
    TweenRecord& Add(TweenKind kind, Object* target, float duration);
    TweenRecord* Find(long id);
    long AddSequence(Object* owner);
    SequenceRecord* FindSequence(long id);
    // Puts a fresh tween on the sequence's timeline `offset` seconds from its start.
    void Place(long sequence, SequenceRecord& s, TweenRecord& r, double offset);

    void Update();
    void CancelObject(const Object* go);
    void Cancel(long id);
    void CancelAll();
    bool IsTweening(const Object* go) const;
    bool IsRunning(long id) const;
    size_t Count() const;
    void Clear();

    // The seconds from its place in a timeline to its end; endless ones count as their delay.
    static double Span(const TweenRecord& r);

private:
    void Step(TweenRecord& r, double now);
    // Forgets the callbacks once the component they belong to is gone.
    static void DropOrphanCallbacks(TweenRecord& r);
    bool Begin(TweenRecord& r);
    void Write(TweenRecord& r, float eased);
    void End(TweenRecord& r);
    void Sweep();

    std::vector<std::unique_ptr<TweenRecord>> live_;
    std::unordered_map<long, TweenRecord*> byId_;
    // Records by the object they were made on. An address may come back for a new object once the
    // old one is gone, so lookups still compare each record's live target.
    std::unordered_map<const Object*, std::vector<TweenRecord*>> byObject_;
    std::unordered_map<long, SequenceRecord> sequences_;
    long nextId_ = 1;
    bool updating_ = false;
    size_t endedCount_ = 0;
};

}  // namespace engine
