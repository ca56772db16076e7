#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/script.h"
#include "engine/fx/animation_curve.h"
#include "engine/render/draw_context.h"

namespace engine {

// Where new particles start and which way they fly, in the system's own space.
// Cone: from a line 2 × shapeRadius wide across local X, up local Y within ± shapeAngle degrees.
// Circle: from inside a circle of shapeRadius, outwards in any direction.
enum class ParticleShape { Cone, Circle };

// Small sprites emitted in bursts and at a rate, flying, falling and fading. Particles live in the
// system's local space, so they follow it and are scaled by its transform (UI units under a
// canvas). Deactivating the object clears them; activating plays again when playOnAwake is set.
class ParticleSystem : public Script, public Drawable {
    ENGINE_COMPONENT(ParticleSystem)

public:
    bool playOnAwake = true;
    float duration = 1;  // seconds of emission per cycle
    bool looping = false;
    float startDelay = 0;
    std::vector<Vec2> bursts;   // (time in the cycle, count)
    float rateOverTime = 10;    // particles per second
    Vec2 startLifetime{1, 1};   // (min, max) seconds
    Vec2 startSpeed{5, 5};      // (min, max) local units per second
    Vec2 startSize{1, 1};       // (min, max) local units
    Vec2 startRotation{0, 0};   // (min, max) degrees
    float gravityModifier = 0;  // × 9.81 world units per second² downwards
    Color startColor;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 0;
    // Multipliers over a particle's life (0..1), as curve keys; empty reads 1.
    std::vector<Vec3> sizeOverLifetime;
    std::vector<Vec3> alphaOverLifetime;
    int maxParticles = 1000;
    // 0: each Play takes a seed from Random, so particles never shift the game's own draws.
    int randomSeed = 0;
    engine::Sprite sprite;
    bool simulateInUnscaledTime = false;

    // Starts a cycle from its beginning; while already emitting, nothing changes.
    void Play();
    // Stops emitting; live particles fly on unless `clear`.
    void Stop() { Stop(false); }
    void Stop(bool clear);
    void Clear();
    // Emits `count` particles now, even while stopped.
    void Emit(int count);
    // Advances the simulation; Update calls it with the frame's time.
    void Simulate(float dt);

    // True from Play until stopped, or until a cycle that does not loop has ended and its
    // particles have gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 position;  // local space
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and alpha multipliers of a particle at its age.
    float SizeOf(const Particle& p) const;
    float AlphaOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;

private:
    void Spawn();
    void FireBursts(float upTo);
    float Rand(float a, float b);
    Vec2 LocalGravity() const;

    std::vector<Particle> particles_;
    AnimationCurve sizeCurve_;
    AnimationCurve alphaCurve_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;     // time into the current cycle, the start delay counted below 0
    float rateCarry_ = 0;     // fractions of a particle owed to the rate
    size_t burstsFired_ = 0;  // of the bursts in time order, in this cycle
    std::vector<Vec2> burstOrder_;
    uint64_t rng_ = 1;
};

}  // namespace engine
