/*
 * Checks how bodies move: falling, forces and torque, a paused clock, a change of type, removal at
 * run time and a mass of 0. The tests build objects in a world emptied by the fixture, give them a
 * body and step whole frames, then compare world positions and velocities with expected values. A
 * force is handed over before the frames that use it, so AddForce comes first and RunFor or Frame
 * after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "physics_probe.h"

using namespace engine;
using namespace physics_test;

namespace {

class BodyTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

// Turns seconds into whole 1/60 s frames. Rounding keeps a product that lands just under a whole
// number from losing a frame.
void RunFor(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Frame();
}

TEST_F(BodyTest, ADynamicBodyFallsByItsGravityScale) {
    struct Case {
        RigidbodyType2D type;
        float gravityScale;
        float fallInOneSecond;  // world units; semi-implicit Euler falls a frame's worth further
    };
    // Velocity is updated before position, so frame k falls k * 9.81 / 3600. Over 60 frames that
    // sums to 9.81 / 3600 * 1830 = 4.99, where the exact formula gives 4.905. A gravity scale of 2
    // doubles it to 9.97.
    const std::vector<Case> cases = {
        {RigidbodyType2D::Dynamic, 1, 4.99f},
        {RigidbodyType2D::Dynamic, 2, 9.97f},
        {RigidbodyType2D::Dynamic, 0, 0},
        {RigidbodyType2D::Kinematic, 1, 0},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* go = GameObject::Create("Ball");
        go->transform()->SetLocalPosition({1, 2, 3});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->bodyType = c.type;
        body->gravityScale = c.gravityScale;
        RunFor(1);
        const Vec3 p = go->transform()->position();
        EXPECT_NEAR(p.y, 2 - c.fallInOneSecond, 0.02f) << c.gravityScale;
        // Compared exactly, because gravity must leave x and z untouched rather than nearly so.
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.z, 3);
        if (c.type == RigidbodyType2D::Dynamic) {
            EXPECT_NEAR(body->velocity.y, -9.81f * c.gravityScale, 0.01f);
        }
    }
}

// Adding the world fall straight to the local position would go wrong here: a local (0, -4.99) is
// halved by the parent's y scale and turned 30 degrees, ending near (1.25, -2.16) in the world.
TEST_F(BodyTest, AStretchedParentDoesNotChangeHowFastItFallsInTheWorld) {
    GameObject* parent = GameObject::Create("Shelf");
    parent->transform()->SetLocalScale({3, 0.5f, 1});
    parent->transform()->SetLocalEulerAngles({0, 0, 30});
    GameObject* go = GameObject::Create("Ball", parent->transform());
    go->AddComponent<Rigidbody2D>();
    RunFor(1);
    EXPECT_NEAR(go->transform()->position().x, 0, 1e-3f);
    EXPECT_NEAR(go->transform()->position().y, -4.99f, 0.02f);
}

TEST_F(BodyTest, TimeScaleZeroHoldsABodyAndWhatItWasGiven) {
    GameObject* go = GameObject::Create("Ball");
    auto* body = go->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    Time::SetTimeScale(0);
    body->AddForce({0, 24000});  // 1 world unit/s in one 1/60 s frame
    RunFor(0.5);
    EXPECT_EQ(go->transform()->position(), Vec3(0, 0, 0));
    EXPECT_EQ(body->velocity, Vec2(0, 0));
    Time::SetTimeScale(1);
    // The force held through the pause is spent in one frame. 60 frames at 1 unit/s then move the
    // body 1 unit; a force applied again in every paused frame would leave it far faster.
    RunFor(1);
    EXPECT_NEAR(body->velocity.y, 1, 1e-3f);
    EXPECT_NEAR(go->transform()->position().y, 1, 0.02f);
}

TEST_F(BodyTest, AKinematicBodyIgnoresForcesAndItsVelocity) {
    GameObject* go = GameObject::Create("Cup");
    auto* body = Kinematic(go);
    body->velocity = {5, 5};
    body->AddForce({0, 400000});
    body->AddTorque(30000);
    Frame();
    // Made dynamic later, it does not get the force it was given while kinematic.
    body->bodyType = RigidbodyType2D::Dynamic;
    // Clears the 5, 5 set above, which would otherwise start to move the body now that it is
    // dynamic.
    body->velocity = {};
    body->gravityScale = 0;
    RunFor(0.5);
    EXPECT_EQ(go->transform()->position(), Vec3(0, 0, 0));
    EXPECT_EQ(go->transform()->localEulerAngles(), Vec3(0, 0, 0));
}

TEST_F(BodyTest, BodiesComeAndGoAtRunTime) {
    GameObject* go = GameObject::Create("Lid");
    RunFor(0.5);
    EXPECT_EQ(go->transform()->position().y, 0);
    auto* body = go->AddComponent<Rigidbody2D>();
    RunFor(0.5);
    const float fallen = go->transform()->position().y;
    // 30 frames fall 9.81 / 3600 * 465 = 1.27, so the limit of -1 leaves some room.
    EXPECT_LT(fallen, -1);
    World::Destroy(body);
    RunFor(0.5);
    EXPECT_EQ(go->transform()->position().y, fallen);
    EXPECT_EQ(go->GetComponent<Rigidbody2D>(), nullptr);
}

// A juice station flings a pressed half from a UI picture this way; it has to be seen going
// up, turning, and gone well before the next half is offered.
TEST_F(BodyTest, AForceAndTorqueOfOneFrameFlingAUiPictureUpAndOffTheScreen) {
    GameObject* canvas = GameObject::Create("Canvas");
    Transform* ct = canvas->transform();
    ct->MakeRect();
    ct->SetSizeDelta({Screen::kReferenceWidth, Screen::kReferenceHeight});
    const float s = 1 / Camera::kUiUnitsPerWorldUnit;
    ct->SetLocalScale({s, s, s});
    ct->SetLocalPosition({0, 0, Camera::kZ + Camera::kCanvasDistance});
    GameObject* half = GameObject::Create("Half", ct);
    half->transform()->MakeRect();
    half->transform()->SetSizeDelta({150, 150});
    half->transform()->SetAnchoredPosition({80, -150});
    auto* body = Kinematic(half);
    // Half a second with default gravity would drop a dynamic body by 1.27, so startY below also
    // relies on the kinematic wait.
    RunFor(0.5);  // kinematic at first: it waits on the squeezer

    body->bodyType = RigidbodyType2D::Dynamic;
    // Given after the switch to dynamic, since a kinematic body ignores both. At 24000 per unit/s
    // for one frame, the upward 400000 gives about 16.7 units/s.
    body->AddTorque(30000);
    body->AddForce({100000, 400000});
    const float startY = half->transform()->position().y;
    const float halfWidth = Screen::kReferenceWidth / Camera::kUiUnitsPerWorldUnit / 2;
    // True once all four corners are past the same edge. A picture that straddles a screen corner,
    // with some corners above and others to the right, still counts as on screen.
    auto offScreen = [&] {
        bool above = true, below = true, left = true, right = true;
        for (Vec3 c : half->transform()->GetWorldCorners()) {
            above = above && c.y > Camera::kHalfHeight;
            below = below && c.y < -Camera::kHalfHeight;
            left = left && c.x < -halfWidth;
            right = right && c.x > halfWidth;
        }
        return above || below || left || right;
    };
    double gone = -1;
    float turnedAtExit = 0;
    for (int frame = 1; frame <= 180 && gone < 0; ++frame) {
        Frame();
        if (frame == 6) {
            EXPECT_GT(half->transform()->position().y, startY + 0.5f) << "moves visibly up at once";
            EXPECT_GT(half->transform()->localEulerAngles().z, 20) << "and turns";
        }
        if (offScreen()) {
            gone = frame / 60.0;
            // Speed times time gives the whole turn in degrees, which an Euler angle that wraps at
            // 360 could not show. It relies on the spin staying constant after the first frame.
            turnedAtExit = std::fabs(body->angularVelocity) * static_cast<float>(gone);
            EXPECT_GT(half->transform()->GetWorldCorners()[0].y, Camera::kHalfHeight)
                << "leaves over the top";
        }
    }
    // If the picture never leaves within the 180 frames, gone is still -1 and fails here.
    EXPECT_GE(gone, 0.3);
    EXPECT_LE(gone, 1.5);
    EXPECT_GT(turnedAtExit, 90);
}

TEST_F(BodyTest, AMassNotAboveZeroIsAnErrorNamingTheObject) {
    GameObject* tray = GameObject::Create("Tray");
    GameObject* go = GameObject::Create("Half", tray->transform());
    auto* body = go->AddComponent<Rigidbody2D>();
    body->mass = 0;
    body->AddForce({0, 4000});
    Log::ExpectError("\"Tray/Half\": Rigidbody2D.mass must be above 0, got 0");
    RunFor(0.5);
    EXPECT_EQ(Log::ErrorCount(), 1) << "once, not every frame";
    EXPECT_TRUE(std::isfinite(go->transform()->position().y));
    // As mass 1 the force adds 4000 / 24000 = 0.17 units/s upward, about 0.08 units in half a
    // second, so the body ends near -1.18.
    EXPECT_LT(go->transform()->position().y, -1) << "it goes on as mass 1";
}

}  // namespace
