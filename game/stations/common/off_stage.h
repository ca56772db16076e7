#pragma once

#include "engine/tween/tween_handle.h"
#include "engine/ui/stage.h"

namespace engine {
class GameObject;
}

namespace game {

// A prop sent beyond the screen's `edge`, where it waits until it is wanted again: measured from
// the edge at every screen shape, easing in back over `time`. The slide is returned to be
// delayed, bound, chained or appended to a sequence.
engine::TweenHandle SendAway(engine::GameObject* prop, engine::Stage::Edge edge, float time);

}  // namespace game
