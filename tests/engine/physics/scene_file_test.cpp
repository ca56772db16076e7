/*
 * Loads a fixture scene and checks that its colliders and body carry the values expected from the
 * file, then steps one frame to show that the loaded parts really touch. The folder has to be
 * configured before the scene is loaded by name, and contacts are read after the frame that finds
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene_manager.h"
#include "physics_probe.h"

using namespace engine;

namespace {

TEST(PhysicsSceneFileTest, CollidersAndBodiesAreSetFromTheFile) {
    World::Reset();
    SceneManager::Configure(PLATTERLY_TEST_DIR "/engine/physics/fixtures");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Physics Props"));

    auto* pan = GameObject::Find("Canvas/Pan")->GetComponent<BoxCollider2D>();
    auto* plate = GameObject::Find("Canvas/Plate")->GetComponent<BoxCollider2D>();
    auto* ball = GameObject::Find("Canvas/Ball")->GetComponent<CircleCollider2D>();
    auto* body = GameObject::Find("Canvas/Ball")->GetComponent<Rigidbody2D>();
    // Stops here if a component is missing, before the reads below use the pointers.
    ASSERT_TRUE(pan && plate && ball && body);
    EXPECT_TRUE(pan->isTrigger);
    EXPECT_EQ(pan->localSize(), Vec2(200, 50));
    EXPECT_EQ(pan->localCenter(), Vec2(40, 0));
    EXPECT_EQ(plate->localSize(), Vec2(120, 80));
    EXPECT_EQ(ball->localRadius(), 20);
    EXPECT_EQ(ball->offset, Vec2(0, 5));
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->gravityScale, 0.5f);
    EXPECT_EQ(body->mass, 2);
    EXPECT_EQ(body->velocity, Vec2(1, 2));
    EXPECT_EQ(body->angularVelocity, 90);

    // The pan reaches the ball only through its offset.
    physics_test::Frame();
    EXPECT_TRUE(Physics2D::IsTouching(pan, ball));
    // One overlapping pair counts once, and the plate adds no contact of its own.
    EXPECT_EQ(Physics2D::contactCount(), 1);
    // There is no fixture class to do this, so the test empties the world itself.
    World::Reset();
}

}  // namespace
