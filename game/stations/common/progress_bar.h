#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

// The bar of Prefabs/Station/Progress Bar (and of the Stirring Bar built on it), hidden until it
// runs: its filler slides into the window from where the template puts it, and its icon rides
// along. Where they start is read the first time the bar is used, so the template's rects are
// the one start value.
class ProgressBar : public engine::Script {
    ENGINE_COMPONENT(ProgressBar)

public:
    engine::Ref<engine::Transform> filler;
    engine::Ref<engine::Transform> fillerItem;
    float fillerEnd = 0;  // their local X once full
    float itemEnd = 177;

    // Shown; both slide to their ends over `time`, linear, from where they stand. The handle is
    // the filler's slide.
    engine::TweenHandle Run(float time);
    // The same, and `full` once it is, bound to `owner`.
    void Run(engine::Component* owner, float time, std::function<void()> full);
    // Both on by `by` towards full (a stirring tick), never past it.
    void Advance(float by);
    void Hide();
    // Back to empty, where it started.
    void Reset();

    bool full() const;
    // The filler's local X when the bar is empty.
    float start();

private:
    void TakeStart();

    bool started_ = false;
    float fillerStart_ = 0;
    float itemStart_ = 0;
};

}  // namespace game
