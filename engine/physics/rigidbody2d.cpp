/*
 * Collects the forces and torques given to a body and spends them in one integration step, which
 * updates the velocities and then moves the transform by them. Enabling and disabling the
 * component adds it to and removes it from the Physics2D list that drives Integrate.
 */
#include "engine/physics/rigidbody2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/reflect/type_info.h"

ENGINE_ENUM_NAMES(engine::RigidbodyType2D, "Dynamic", "Kinematic")

namespace engine {

void Rigidbody2D::Describe(TypeInfo<Rigidbody2D>& t) {
    t.Base<Component>();
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("gravityScale", &Rigidbody2D::gravityScale);
    t.Field("velocity", &Rigidbody2D::velocity);
    t.Field("angularVelocity", &Rigidbody2D::angularVelocity);
    t.Field("mass", &Rigidbody2D::mass);
    t.Method("AddTorque", &Rigidbody2D::AddTorque);
}
ENGINE_REGISTER(Rigidbody2D)

void Rigidbody2D::AddForce(Vec2 force) {
    force_ += force;
}
void Rigidbody2D::AddTorque(float torque) {
    torque_ += torque;
}

// A mass of zero, below zero, infinite or NaN fails the first test and counts as 1, so the
// divisions in Integrate stay finite. The error is logged once per body, not once per step.
float Rigidbody2D::SafeMass() {
    if (mass > 0 && std::isfinite(mass)) return mass;
    if (!reportedMass_) {
        reportedMass_ = true;
        Log::Error(
            Str("\"", gameObject()->Path(), "\": Rigidbody2D.mass must be above 0, got ", mass, "; using 1"));
    }
    return 1;
}

void Rigidbody2D::Integrate(float dt, Vec2 gravity) {
    if (isKinematic()) {
        force_ = {};
        torque_ = 0;
        return;
    }
    // At time scale 0 what was added waits for time to run again.
    if (dt <= 0) return;
    const float m = SafeMass();
    // With mass 2, a force of 800 adds 800 / (400 * 2) = 1 to the acceleration, so a 0.1 s step
    // adds 0.1 to the velocity.
    velocity += (gravity * gravityScale + force_ / (kForcePerWorldAcceleration * m)) * dt;
    angularVelocity += torque_ / m * dt;
    force_ = {};
    torque_ = 0;
    Transform* t = transform();
    if (velocity.x != 0 || velocity.y != 0) t->SetPosition(t->position() + Vec3(velocity * dt));
    if (angularVelocity != 0) t->SetRotation(Quat::Euler({0, 0, angularVelocity * dt}) * t->rotation());
}

void Rigidbody2D::OnEnable() {
    Physics2D::Register(this);
}

void Rigidbody2D::OnDisable() {
    Physics2D::Unregister(this);
    // Must follow Unregister.
    Physics2D::Revalidate();
}

}  // namespace engine
