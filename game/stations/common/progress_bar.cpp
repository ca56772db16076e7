/*
 * Slides a filler and its icon along local X, by tween or in small steps, between start positions
 * read once and ends set in the scene. Whatever moves them here goes through TakeStart first, so
 * the start is captured before this class has shifted either.
 */
#include "game/stations/common/progress_bar.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"

namespace game {

using engine::Tween;

namespace {
// Slack in local X, so a slide that stops a rounding error short of fillerEnd still counts as
// full.
constexpr float kFullSlack = 1e-3f;

void SetLocalX(engine::Transform* t, float x) {
    engine::Vec3 p = t->localPosition();
    p.x = x;
    t->SetLocalPosition(p);
}
}  // namespace

void ProgressBar::Describe(engine::TypeInfo<ProgressBar>& t) {
    t.Base<engine::Script>();
    t.Required("filler", &ProgressBar::filler);
    t.Required("fillerItem", &ProgressBar::fillerItem);
    t.Field("fillerEnd", &ProgressBar::fillerEnd);
    t.Field("itemEnd", &ProgressBar::itemEnd);
}
ENGINE_REGISTER(ProgressBar)

void ProgressBar::TakeStart() {
    if (started_) return;
    started_ = true;
    fillerStart_ = filler->localPosition().x;
    itemStart_ = fillerItem->localPosition().x;
}

float ProgressBar::start() {
    TakeStart();
    return fillerStart_;
}

engine::TweenHandle ProgressBar::Run(float time) {
    TakeStart();
    gameObject()->SetActive(true);
    engine::TweenHandle slide = Tween::MoveLocalX(filler->gameObject(), fillerEnd, time);
    Tween::MoveLocalX(fillerItem->gameObject(), itemEnd, time);
    return slide;
}

void ProgressBar::Run(engine::Component* owner, float time, std::function<void()> full) {
    Run(time).OwnedBy(owner).OnComplete(std::move(full));
}

void ProgressBar::Advance(float by) {
    TakeStart();
    by = std::min(by, fillerEnd - filler->localPosition().x);
    // Zero or less means the filler is already at its end, and the icon stops with it. With 10
    // left and `by` 25, both move 10.
    if (by <= 0) return;
    SetLocalX(filler, filler->localPosition().x + by);
    SetLocalX(fillerItem, fillerItem->localPosition().x + by);
}

void ProgressBar::Hide() {
    gameObject()->SetActive(false);
}

void ProgressBar::Reset() {
    TakeStart();
    // A slide still running would overwrite the start positions on its next step.
    Tween::Cancel(filler->gameObject());
    Tween::Cancel(fillerItem->gameObject());
    SetLocalX(filler, fillerStart_);
    SetLocalX(fillerItem, itemStart_);
}

bool ProgressBar::full() const {
    return filler->localPosition().x >= fillerEnd - kFullSlack;
}

}  // namespace game
