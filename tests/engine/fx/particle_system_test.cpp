/*
 * Drives particle systems in fixed frames and checks how many particles live, where they are and
 * what gets drawn. Make builds a system on an inactive object, with steady emission off and long
 * lifetimes, lets the test configure it and then activates it, so counts follow from the test's
 * own settings. Random state, time scale and world are global; the fixture sets them up or resets
 * them for each test. Drawing is checked through a context that records sprite calls instead of
 * painting, and the last test reads a system from a scene file.
 */
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/draw_context.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec2;
using engine::World;

constexpr double kFrame = 1.0 / 60;

void Advance(double seconds) {
    // Rounds to whole frames, so 0.45 s is 27 steps. A time of 0 steps nothing and shows the state
    // right after activation.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) World::Step(kFrame);
}

class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Emission draws from the global generator when a system has no seed of its own, so a
        // fixed start makes every run repeat.
        engine::Random::InitState(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        World::Reset();
    }

    // Set up while its object is inactive, so that activating it plays what the test configured.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure, bool activate = true) {
        GameObject* go = GameObject::Create("Sparkles");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        // Ranges are written {min, max}, so equal ends give one fixed value. Ten seconds outlasts
        // the steps taken in any test here, so particles die only where a test sets a shorter
        // life.
        ps->startLifetime = {10, 10};
        // Runs after the defaults, so a test can override them, and before activation, which may
        // already fire a burst.
        configure(*ps);
        if (activate) go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountAtTheirTime) {
    struct Case {
        const char* what;
        std::vector<Vec2> bursts;
        bool looping;
        int maxParticles;
        std::vector<std::pair<double, int>> countAt;  // (seconds after play, particles)
    };
    // Each burst is {time, count}. The duration is left at its default, and the counts fit a cycle
    // of 1 s: the looping case has 5 + 3 = 8 at 0.6 s, another 5 at 1.05 s for 13, and another 3
    // at 1.6 s for 16. No particle dies in the meantime, so each count is everything emitted so
    // far.
    const Case cases[] = {
        {"a burst at 0 fires on play", {{0, 12}}, false, 1000, {{0, 12}, {2, 12}}},
        {"a later burst waits for its time",
         {{0, 5}, {0.5f, 3}},
         false,
         1000,
         {{0, 5}, {0.4, 5}, {0.6, 8}, {3, 8}}},
        {"a looping cycle fires its bursts again",
         {{0, 5}, {0.5f, 3}},
         true,
         1000,
         {{0.6, 8}, {1.05, 13}, {1.6, 16}}},
        {"a burst past the cycle never fires", {{1.5f, 4}}, false, 1000, {{3, 0}}},
        {"the cap holds", {{0, 50}}, false, 20, {{0, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        auto* ps = Make([&](ParticleSystem& p) {
            p.bursts = c.bursts;
            p.looping = c.looping;
            p.maxParticles = c.maxParticles;
        });
        double now = 0;
        for (auto [at, count] : c.countAt) {
            // Times in the table are measured from play, so only the gap since the last check is
            // stepped.
            Advance(at - now);
            now = at;
            EXPECT_EQ(ps->particleCount(), count) << "at " << at << " s";
        }
    }
}

TEST_F(ParticleSystemTest, RateEmitsAboutRateTimesTimeWithinTheDuration) {
    auto* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 30;
        p.duration = 2;
    });
    Advance(1);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // Now at 3 s, but the cycle ended at 2 s, so 30 · 2 = 60 particles and not 90.
    Advance(2);
    EXPECT_NEAR(ps->particleCount(), 60, 1) << "emission ends with the cycle";
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "playing until its particles are gone";
}

TEST_F(ParticleSystemTest, ParticlesEndWithTheirLifetime) {
    auto* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0, 10}};
        // The cycle is over long before the particles are, so it is their 0.5 s life that decides
        // when isPlaying turns false.
        p.duration = 0.1f;
        p.startLifetime = {0.5f, 0.5f};
    });
    Advance(0.45);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    Advance(0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished cycle with no particles left is over";

    ps->Play();
    // Checked without a step: a burst at time 0 is emitted inside Play itself.
    EXPECT_EQ(ps->particleCount(), 10) << "a finished system plays again";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearsWhenAsked) {
    auto* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 60;
        p.looping = true;
    });
    Advance(0.5);
    const int live = ps->particleCount();
    EXPECT_NEAR(live, 30, 1);
    ps->Stop();
    // Stop makes isPlaying false at once even with particles alive, unlike a cycle that runs out
    // by itself, which counts as playing until they are gone.
    EXPECT_FALSE(ps->isPlaying());
    Advance(0.5);
    EXPECT_EQ(ps->particleCount(), live) << "nothing new after Stop; the live ones fly on";

    ps->Play();
    Advance(0.5);
    // The particles from before Stop are still alive, so the new ones come on top of them.
    EXPECT_GT(ps->particleCount(), live);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayWhileEmittingDoesNotRestartTheCycle) {
    auto* ps = Make([](ParticleSystem& p) { p.bursts = {{0, 4}}; });
    Advance(0.5);
    // At 0.5 s the cycle is still running. A restart would fire the burst at 0 again and give 8.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, DeactivatingAndActivatingRestarts) {
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake ? "plays on awake" : "waits for Play");
        World::Reset();
        auto* ps = Make([&](ParticleSystem& p) {
            p.bursts = {{0, 8}};
            p.playOnAwake = playOnAwake;
        });
        // Without playOnAwake the first run has to be started by hand, so that both passes have
        // something to lose on deactivation.
        if (!playOnAwake) ps->Play();
        Advance(0.5);
        // Emit adds to the burst directly, outside the schedule: 8 + 3 = 11.
        ps->Emit(3);
        EXPECT_EQ(ps->particleCount(), 11);

        ps->gameObject()->SetActive(false);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
        ps->gameObject()->SetActive(true);
        // A system that plays on awake fires its burst afresh, giving 8 and not 11; the other
        // stays empty even though it was playing when it was switched off.
        EXPECT_EQ(ps->particleCount(), playOnAwake ? 8 : 0);
        EXPECT_EQ(ps->isPlaying(), playOnAwake);
    }
}

TEST_F(ParticleSystemTest, AFixedSeedGivesTheSameParticles) {
    auto run = [&](uint64_t seed, int fieldSeed) {
        World::Reset();
        engine::Random::InitState(seed);
        auto* ps = Make([&](ParticleSystem& p) {
            p.bursts = {{0, 6}};
            p.shape = engine::ParticleShape::Circle;
            p.shapeRadius = 2;
            p.startSpeed = {1, 4};
            // The shortest life is longer than the 0.5 s simulated, so all six particles are still
            // there and the lists compared have equal length.
            p.startLifetime = {1, 3};
            p.randomSeed = fieldSeed;
        });
        Advance(0.5);
        std::vector<float> seen;
        for (const auto& p : ps->particles()) {
            seen.push_back(p.position.x);
            seen.push_back(p.position.y);
            seen.push_back(p.lifetime);
        }
        return seen;
    };
    // A field seed of 0 means that the global random state decides. Floats are compared exactly,
    // because equal seeds must repeat the same arithmetic.
    EXPECT_EQ(run(42, 0), run(42, 0));
    EXPECT_NE(run(42, 0), run(43, 0));
    EXPECT_EQ(run(42, 7), run(43, 7)) << "a seed of its own ignores the game's random state";
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheConeAndFallWithScaledGravity) {
    // A parent scaled like the canvas: one world unit is 72 local units.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform()->SetLocalScale({1.0f / 72, 1.0f / 72, 1});
    auto* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0, 1}};
        p.shapeAngle = 0;
        p.startSpeed = {100, 100};
    });
    // The burst has already fired by now. Particles are simulated in local space, so the new
    // parent does not disturb their positions.
    ps->transform()->SetParent(canvas->transform(), false);
    Advance(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].position.x, 0, 1e-3f);
    EXPECT_NEAR(ps->particles()[0].position.y, 50, 0.5f) << "up local Y at its start speed";

    // Clears the first particle, which would otherwise live on and make the count 2.
    ps->Stop(true);
    ps->gravityModifier = 1;
    ps->Play();
    Advance(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    // Gravity is a world quantity, so it grows by 72 in local units: 9.81 · 72 · 0.5 = 353.16,
    // leaving 100 - 353.16 = -253.16. One frame changes the speed by about 11.8, so the tolerance
    // would catch a single missing step.
    EXPECT_NEAR(ps->particles()[0].velocity.y, 100 - 9.81f * 72 * 0.5f, 0.5f);
}

TEST_F(ParticleSystemTest, ScaledOrUnscaledTime) {
    for (bool unscaled : {false, true}) {
        World::Reset();
        auto* ps = Make([&](ParticleSystem& p) {
            p.bursts = {{0, 3}};
            p.startLifetime = {0.5f, 0.5f};
            p.simulateInUnscaledTime = unscaled;
        });
        engine::Time::SetTimeScale(0);
        Advance(1);
        // With time stopped the scaled system keeps its 3 particles, while the unscaled one lives
        // through a full second and loses them after 0.5 s.
        EXPECT_EQ(ps->particleCount(), unscaled ? 0 : 3) << (unscaled ? "unscaled" : "scaled");
        engine::Time::SetTimeScale(1);
    }
}

// Keeps the arguments of each Sprite call in order and ignores every other kind of drawing. The
// tint is stored as received, so it shows what Draw has already multiplied into it.
class RecordingContext : public engine::DrawContext {
public:
    struct Drawn {
        engine::Sprite sprite;
        engine::WorldQuad quad;
        engine::Color tint;
    };
    std::vector<Drawn> drawn;
    void Sprite(const engine::Sprite& sprite, const engine::WorldQuad& quad, engine::Color tint,
                const std::array<float, 4>&) override {
        drawn.push_back({sprite, quad, tint});
    }
    void Picture(const engine::Texture&, const engine::WorldQuad&, engine::Color) override {}
    void Text(const std::string&, const engine::TextStyle&, const engine::WorldQuad&,
              engine::Color) override {}
    void PushClip(const engine::WorldQuad&) override {}
    void PopClip() override {}
};

TEST_F(ParticleSystemTest, DrawsEachParticleSizedAndFadedOverItsLife) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalScale({0.5f, 0.5f, 1});
    holder->transform()->SetLocalPosition({10, 0, 0});
    auto* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0, 1}};
        p.startSpeed = {0, 0};
        p.startSize = {4, 4};
        p.startLifetime = {1, 1};
        p.startColor = {1, 0.5f, 0, 0.8f};
        // Points are {fraction of life, factor}, with straight lines between them: half way
        // through, size is multiplied by 2 and alpha by 0.5.
        p.sizeOverLifetime = {{0, 1}, {1, 3}};
        p.alphaOverLifetime = {{0, 1}, {1, 0}};
        p.sprite = engine::Sprite("sprites/sparkle");
    });
    // The local pose is kept, so the system takes on the holder's position and scale; the quad
    // expected below relies on that.
    ps->transform()->SetParent(holder->transform(), false);
    Advance(0.5);

    RecordingContext ctx;
    // Stands for a faded group around the system, whose alpha has to reach the particle's tint.
    ctx.PushAlpha(0.5f);
    ps->Draw(ctx);
    ASSERT_EQ(ctx.drawn.size(), 1u);
    const auto& d = ctx.drawn[0];
    EXPECT_EQ(d.sprite.path(), "sprites/sparkle");
    // Half way through its life: size 4 × 2, halved by the holder's scale, about the holder.
    EXPECT_TRUE(engine::Near(d.quad[0], {8, -2, 0}, 1e-3f)) << d.quad[0].x << ", " << d.quad[0].y;
    EXPECT_TRUE(engine::Near(d.quad[2], {12, 2, 0}, 1e-3f)) << d.quad[2].x << ", " << d.quad[2].y;
    EXPECT_EQ(d.tint.g, 0.5f);
    // 0.8 · 0.5 · 0.5 = 0.2. The colour channels are left alone, as the green check above shows.
    EXPECT_NEAR(d.tint.a, 0.8f * 0.5f * 0.5f, 1e-4f) << "start alpha × alpha over life × the group's alpha";
}

TEST(ParticleSystemSceneTest, ASceneFileSetsItsFields) {
    support::Harness h;
    ASSERT_TRUE(h.LoadScene("FX Particles"));
    auto* ps = h.Find("Sparkles")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->shape, engine::ParticleShape::Circle);
    EXPECT_EQ(ps->startSize, (Vec2{10, 20}));
    ASSERT_EQ(ps->alphaOverLifetime.size(), 2u);
    // Read before any further time is advanced, so the burst must have fired while the scene was
    // loading.
    EXPECT_EQ(ps->particleCount(), 7) << "plays its burst on awake";
    h.Advance(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
