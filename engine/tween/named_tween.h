#pragma once

#include "engine/tween/tween_args.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class GameObject;

// Tweens configured by a table of named values, for code written against named parameters:
//   "x", "y", "z"         the end value of that axis; axes not named stay where they are
//   "time", "delay"       seconds (1 and 0 when not named)
//   "islocal"             local position or rotation instead of world (move and rotate; false when not named)
//   "easetype"            an ease name such as "easeOutBack" (linear when not named)
//   "oncomplete"          an operation called by name when it lands, on every component of the
//                         target that registers it
//   "oncompletetarget"    whom to call (an object or a component); the tweened object when not named
//   "oncompleteparams"    the operation's argument
// A name it does not know, a value of the wrong type, an unknown ease or an operation the target
// does not register is an error in the log naming it, and nothing starts (the handle is empty).
// They run with the other tweens: Tween::Cancel by object or id stops them too.
class NamedTween {
public:
    static TweenHandle MoveTo(GameObject* go, const TweenArgs& args);
    // Local scale.
    static TweenHandle ScaleTo(GameObject* go, const TweenArgs& args);
    // Euler angles, each the short way round.
    static TweenHandle RotateTo(GameObject* go, const TweenArgs& args);
};

}  // namespace engine
