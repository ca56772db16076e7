#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic };

// A body makes its colliders (and those of its children without a body of their own) report
// overlaps. A kinematic body moves only by its transform, by whoever drags it. A dynamic body
// is integrated once a frame, before Update, with semi-implicit Euler on the frame's scaled
// deltaTime (at most 0.1 s, so a stalled frame does not teleport it); time scale 0 freezes it.
// It moves its object in world space.
//
// Units: lengths are world units (1 world unit = 72 UI units; the screen is 10 high);
// `velocity` is in world units/s, gravity is 9.81 world units/s² down times `gravityScale`,
// `angularVelocity` is in degrees/s, counter-clockwise. `mass` (default 1) is also the moment
// of inertia. Forces and torques are in the game's own units, made for throws that read well
// on a phone screen: a force of 400 gives mass 1 an acceleration of 1 world unit/s², a torque
// of 1 an angular acceleration of 1 degree/s². What is added during a frame acts over the next
// physics step and is then used up, so AddForce((100000, 400000)) once throws mass 1 at about
// (4, 17) world units/s at 60 frames a second. A kinematic body drops what it is given.
class Rigidbody2D : public Component {
    ENGINE_COMPONENT(Rigidbody2D)

public:
    static constexpr float kForcePerWorldAcceleration = 400;
    static constexpr float kMaxStep = 0.1f;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    Vec2 velocity;
    float angularVelocity = 0;
    float mass = 1;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void AddForce(Vec2 force);
    void AddTorque(float torque);

    // One physics step of `dt` scaled seconds; the frame calls it for every live body.
    void Integrate(float dt, Vec2 gravity);

    void OnEnable() override;
    void OnDisable() override;

private:
    float SafeMass();

    Vec2 force_;
    float torque_ = 0;
    bool reportedMass_ = false;
};

}  // namespace engine
