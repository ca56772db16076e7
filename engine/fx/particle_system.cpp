/*
 * Simulates particles in local space and draws each as a world quad. Play resets the cycle;
 * Simulate, run by Update, first ages and moves the live particles, then steps cycleTime_ through
 * the elapsed time, emitting by rate and by burst through Emit and Spawn. Play copies the bursts
 * and the two lifetime curves, so edits to those fields show only after the next Play that takes
 * effect, while duration, looping and rateOverTime are read at each step.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

ENGINE_ENUM_NAMES(engine::ParticleShape, "Cone", "Circle")

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// A cycle this short would loop without end inside one frame.
constexpr float kShortestCycle = 0.001f;
}  // namespace

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    t.Base<Script>();
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startRotation", &ParticleSystem::startRotation);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("alphaOverLifetime", &ParticleSystem::alphaOverLifetime);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("sprite", &ParticleSystem::sprite);
    t.Field("simulateInUnscaledTime", &ParticleSystem::simulateInUnscaledTime);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
    // Stop is overloaded, so the cast is needed to pick the version without arguments.
    t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
}
ENGINE_REGISTER(ParticleSystem)

float ParticleSystem::Rand(float a, float b) {
    // splitmix64: small, and the same on every machine.
    uint64_t z = (rng_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so u lies in [0, 1) and cannot round up to 1.
    const float u = static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
    return a + (b - a) * u;
}

void ParticleSystem::Play() {
    if (emitting_) return;
    sizeCurve_ = sizeOverLifetime.empty() ? AnimationCurve::Constant(1) : AnimationCurve(sizeOverLifetime);
    alphaCurve_ = alphaOverLifetime.empty() ? AnimationCurve::Constant(1) : AnimationCurve(alphaOverLifetime);
    burstOrder_ = bursts;
    // FireBursts walks this list with a single index and halts at the first burst not yet due, so
    // it must be in time order.
    std::stable_sort(burstOrder_.begin(), burstOrder_.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    rng_ = randomSeed != 0 ? static_cast<uint64_t>(randomSeed)
                           : static_cast<uint64_t>(Random::Range(1, 0x7fffffff));
    playing_ = emitting_ = true;
    // A startDelay of 2 starts the cycle at -2; a negative delay counts as none.
    cycleTime_ = -std::max(startDelay, 0.0f);
    rateCarry_ = 0;
    burstsFired_ = 0;
    // Without a delay, bursts at time 0 appear at once instead of waiting for the next Simulate.
    FireBursts(cycleTime_);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(simulateInUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

Vec2 ParticleSystem::LocalGravity() const {
    if (gravityModifier == 0) return {};
    // Gravity pulls down the world; in the system's space it is scaled (UI units under a canvas).
    const Vec3 origin = transform()->position();
    const Vec3 pull{0, -kGravity * gravityModifier, 0};
    // Subtracting two transformed points cancels the translation and keeps rotation and scale.
    // Under a uniform scale of 0.01, a pull of 9.81 becomes 981 local units.
    return (transform()->InverseTransformPoint(origin + pull) - transform()->InverseTransformPoint(origin))
        .xy();
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    const Vec2 g = LocalGravity();
    // Runs whether or not the system is emitting, so particles left by Stop(false) or added by
    // Emit still fly and expire. Those spawned further down first move in the next call.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        return false;
    });

    if (emitting_) {
        const float cycle = std::max(duration, kShortestCycle);
        float left = dt;
        // Each pass covers the rest of the step or of the cycle, whichever is shorter. With
        // duration 1, looping, and dt 2.5 from time 0, the passes take 1, 1 and 0.5, and
        // cycleTime_ ends at 0.5.
        while (emitting_) {
            const float from = cycleTime_;
            const float to = std::min(from + left, cycle);
            left -= to - from;
            cycleTime_ = to;
            // Time below 0 is start delay and earns no particles: going from -0.5 to 0.25 counts
            // as 0.25.
            const float span = std::max(to, 0.0f) - std::max(from, 0.0f);
            if (span > 0 && rateOverTime > 0) {
                // At rate 10 and 0.016 s a frame earns 0.16 of a particle. The seventh frame
                // reaches 1.12, emits one and carries 0.12; without the carry nothing would ever
                // come out.
                rateCarry_ += rateOverTime * span;
                const int n = static_cast<int>(rateCarry_);
                rateCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            // Comes before the end-of-cycle check, so a burst timed exactly at the cycle's end
            // still fires before the wrap.
            FireBursts(to);
            if (to < cycle) break;
            if (!looping) {
                emitting_ = false;
            } else {
                cycleTime_ = 0;
                burstsFired_ = 0;
                // Bursts at time 0 of the new cycle belong to the step that wraps, even if that
                // step has no time left.
                FireBursts(0);
                if (left <= 0) break;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::FireBursts(float upTo) {
    const float cycle = std::max(duration, kShortestCycle);
    while (burstsFired_ < burstOrder_.size() && burstOrder_[burstsFired_].x <= upTo &&
           burstOrder_[burstsFired_].x <= cycle) {
        // Rounds to the nearest whole count, so 2.5 emits 3; zero or less emits nothing. Advancing
        // burstsFired_ keeps later calls in the same cycle from firing this burst again.
        Emit(static_cast<int>(std::lround(burstOrder_[burstsFired_].y)));
        ++burstsFired_;
    }
}

void ParticleSystem::Spawn() {
    // Particles over the cap are dropped, not postponed: the rate and burst counters advance
    // regardless.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // The order of the Rand calls is part of what a fixed randomSeed reproduces; reordering them
    // changes the resulting effect.
    p.lifetime = Rand(startLifetime.x, startLifetime.y);
    const float speed = Rand(startSpeed.x, startSpeed.y);
    p.size = Rand(startSize.x, startSize.y);
    p.rotation = Rand(startRotation.x, startRotation.y);
    Vec2 dir;
    if (shape == ParticleShape::Circle) {
        const float a = Rand(0, 360) * kDeg2Rad;
        dir = {std::cos(a), std::sin(a)};
        // The square root spreads starts evenly by area: a draw of 0.25 lands at half the radius,
        // which encloses a quarter of the circle.
        p.position = dir * (shapeRadius * std::sqrt(Rand(0, 1)));
    } else {
        const float a = Rand(-shapeAngle, shapeAngle) * kDeg2Rad;
        // Sine goes to x and cosine to y, so angle 0 points up local Y and positive angles lean
        // towards +X.
        dir = {std::sin(a), std::cos(a)};
        p.position = {Rand(-shapeRadius, shapeRadius), 0};
    }
    p.velocity = dir * speed;
    particles_.push_back(p);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // A zero lifetime reads the curve's end instead of dividing by zero; such a particle can still
    // be drawn before the next Simulate removes it.
    return p.size * sizeCurve_.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1);
}

float ParticleSystem::AlphaOf(const Particle& p) const {
    return startColor.a * alphaCurve_.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1);
}

void ParticleSystem::Draw(DrawContext& ctx) {
    const Transform* t = transform();
    for (const Particle& p : particles_) {
        const float half = SizeOf(p) / 2;
        const float r = p.rotation * kDeg2Rad;
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float x, float y) {
            // Rotation turns the corner about the particle's own centre before the system's
            // transform applies.
            const Vec2 local = p.position + Vec2{x * c - y * s, x * s + y * c};
            return t->TransformPoint(Vec3(local, 0));
        };
        const WorldQuad quad{corner(-half, -half), corner(-half, half), corner(half, half),
                             corner(half, -half)};
        Color tint = startColor;
        // AlphaOf already includes startColor.a, so the tint's alpha is replaced rather than
        // multiplied.
        tint.a = AlphaOf(p) * ctx.alpha();
        ctx.Sprite(sprite, quad, tint);
    }
}

}  // namespace engine
