#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The frame's physics, run in the physics phase: dynamic bodies move, then every pair of live
// colliders with a body on at least one side is tested, and OnTriggerEnter2D / OnTriggerExit2D
// reach the enabled TriggerHandler components of both colliders' objects (and of the bodies'
// objects when a body sits above its collider). Overlaps are tested even at time scale 0, so an
// item dragged over a paused screen still reports what it touches.
//
// An overlap also ends, with its exit, the moment a collider or the body it depends on is
// disabled, deactivated or destroyed. Exits never reach a component that is being destroyed
// or whose object is inactive; the side still alive gets its exit.
class Physics2D {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};

    // World units/s²; back to the default on a world reset.
    static Vec2 gravity();
    static void SetGravity(Vec2 g);

    // Live colliders whose shape contains the world point, in the order they went live.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
    // Overlaps that have been entered and not yet exited.
    static int contactCount();
    static bool IsTouching(const Collider2D* a, const Collider2D* b);

    // The physics phase of one frame; the world runs it, tests may too.
    static void Step();

    // Kept by the components themselves.
    static void Register(Collider2D* c);
    static void Unregister(Collider2D* c);
    static void Register(Rigidbody2D* b);
    static void Unregister(Rigidbody2D* b);
    // Ends the overlaps that no longer hold: a collider or a body went away.
    static void Revalidate();
};

}  // namespace engine
