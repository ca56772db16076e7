/*
 * Slides a prop past one screen edge along a single axis, x for Left and Right and y otherwise,
 * leaving its other coordinate alone.
 */
#include "game/stations/common/off_stage.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace game {

engine::TweenHandle SendAway(engine::GameObject* prop, engine::Stage::Edge edge, float time) {
    using Edge = engine::Stage::Edge;
    // The target is fixed at the call, even if the returned slide is delayed.
    const engine::Vec3 away = engine::Stage::OffStagePosition(prop->transform(), edge);
    const bool across = edge == Edge::Left || edge == Edge::Right;
    engine::TweenHandle slide = across ? engine::Tween::MoveLocalX(prop, away.x, time)
                                       : engine::Tween::MoveLocalY(prop, away.y, time);
    return slide.SetEase(engine::Ease::InBack);
}

}  // namespace game
