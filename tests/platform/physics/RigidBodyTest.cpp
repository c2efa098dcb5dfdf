/*
 * Checks the rigid bodies of PhysicsWorld directly, without an engine, against results worked out
 * by hand. A test adds bodies from a shape, a pose and a mass, runs a number of fixed ticks and
 * reads pose and velocity back through the body's id. Free flight is compared with the exact sum
 * over the ticks, so those tolerances are tight; resting positions come from the contact solver
 * and get about 0.02. Each test makes its own world, so nothing carries over.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace rb {
namespace {

constexpr float kTick = 0.02f;

// The size is the full edge length, so a box of size 1 rests with its centre 0.5 above the ground.
ShapeDesc boxShape(glm::vec3 size) {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.size = size;
    return d;
}

ShapeDesc ball(float radius) {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius;
    return d;
}

Pose at(glm::vec3 p) {
    // GLM's quaternion constructor takes w first, so this is no rotation.
    return Pose{p, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)};
}

void run(PhysicsWorld& world, int ticks) {
    for (int i = 0; i < ticks; ++i) world.step(kTick);
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One tick of fixedDt each: after n ticks v = g n dt and, integrating velocity first, the drop is
// g dt^2 n (n + 1) / 2.
TEST(RigidBodies, FallUnderTheWorldGravityOneFixedStepPerTick) {
    // The sideways vector shows that no axis is treated as "down".
    const std::vector<glm::vec3> gravities = {PhysicsWorld::kDefaultGravity, {0, -2, 0}, {3, 0, -1}};
    for (glm::vec3 g : gravities) {
        PhysicsWorld world(g);
        EXPECT_EQ(world.gravity(), g);
        const BodyId id = world.addBody(nullptr, ball(0.5f), at({0, 100, 0}), 2.0f);
        const int n = 50;
        run(world, n);
        expectNear(world.velocity(id), g * (n * kTick), 1e-3f);
        // For n = 50 the factor is 0.0004 * 50 * 51 / 2 = 0.51. With gravity (0, -2, 0) the
        // velocity is -2 and the height 100 - 1.02 = 98.98. Integrating position before velocity
        // would give 0.49 and fail.
        expectNear(world.bodyPose(id).position,
                   glm::vec3(0, 100, 0) + g * (kTick * kTick * n * (n + 1) / 2.0f), 1e-3f);
    }
}

TEST(RigidBodies, LandAndRestOnTheGround) {
    PhysicsWorld world;
    world.addStaticGround(0.5f);
    const BodyId cube = world.addBody(nullptr, boxShape({1, 1, 1}), at({0, 3, 0}), 1.0f);
    const BodyId bigger = world.addBody(nullptr, boxShape({1, 1, 1}), at({5, 3, 0}), 1.0f);
    // Scale 2 makes the half edge 1, so this body rests at 0.5 + 1 = 1.5, while the unscaled cube
    // rests at 0.5 + 0.5 = 1.
    world.setBodyPose(bigger, Pose{{5, 3, 0}, glm::quat(1, 0, 0, 0), {2, 2, 2}});
    run(world, 150);
    EXPECT_NEAR(world.bodyPose(cube).position.y, 1.0f, 0.02f);
    EXPECT_NEAR(world.bodyPose(bigger).position.y, 1.5f, 0.02f) << "scale set after adding resizes the body";
    EXPECT_LT(glm::length(world.velocity(cube)), 0.05f);
}

TEST(RigidBodies, StaticBodyStaysAndHoldsOthers) {
    PhysicsWorld world;
    // Mass 0 makes the body static, which is why its position can be compared exactly below. Its
    // top is at 1 + 0.1, so the ball of radius 0.25 comes to rest at 1.35.
    const BodyId shelf = world.addBody(nullptr, boxShape({4, 0.2f, 4}), at({0, 1, 0}), 0.0f);
    const BodyId ballId = world.addBody(nullptr, ball(0.25f), at({0, 2, 0}), 1.0f);
    run(world, 100);
    EXPECT_EQ(world.bodyPose(shelf).position, glm::vec3(0, 1, 0));
    EXPECT_NEAR(world.bodyPose(ballId).position.y, 1.35f, 0.02f);
}

TEST(RigidBodies, GravitySwitchIsPerBodyAndSurvivesWorldGravityChanges) {
    PhysicsWorld world;
    const BodyId floating = world.addBody(nullptr, ball(0.5f), at({0, 10, 0}), 1.0f);
    world.setUseGravity(floating, false);
    world.setVelocity(floating, {1, 0, 0});
    run(world, 50);
    expectNear(world.bodyPose(floating).position, {1, 10, 0}, 1e-4f);

    // The new gravity must reach the world without overwriting the body's own switch; the floating
    // body's velocity stays untouched.
    world.setGravity({0, -20, 0});
    run(world, 10);
    expectNear(world.velocity(floating), {1, 0, 0}, 1e-5f);
    EXPECT_FALSE(world.usesGravity(floating));

    // Switched back on, the body takes the current world gravity, not the one it was added under:
    // -20 * 10 * 0.02 = -4 on y. The sideways speed is kept.
    world.setUseGravity(floating, true);
    run(world, 10);
    expectNear(world.velocity(floating), {1, -20 * 10 * kTick, 0}, 1e-3f);
}

TEST(RigidBodies, BodyAsleepOnTheGroundFeelsANewGravity) {
    PhysicsWorld world;
    world.addStaticGround(0.0f);
    const BodyId cube = world.addBody(nullptr, boxShape({1, 1, 1}), at({0, 0.6f, 0}), 1.0f);
    run(world, 300);  // long enough for Bullet to put it to sleep
    ASSERT_NEAR(world.bodyPose(cube).position.y, 0.5f, 0.02f);
    // Bullet does not integrate a sleeping body, so the change has to wake it. In 25 ticks it then
    // rises 9.81 * 0.0004 * 25 * 26 / 2 = 1.275, from 0.5 to about 1.78; left asleep it would stay
    // at 0.5.
    world.setGravity({0, 9.81f, 0});
    run(world, 25);
    EXPECT_GT(world.bodyPose(cube).position.y, 1.5f);
}

TEST(RigidBodies, ImpulseChangesVelocityByImpulseOverMass) {
    const glm::vec3 impulse(4, 0, 2);
    for (float mass : {0.5f, 2.0f, 8.0f}) {
        // The second point is off centre: it may add spin, but the linear change must be the same.
        for (glm::vec3 where : {glm::vec3(0), glm::vec3(0, 0.4f, 0)}) {
            PhysicsWorld world;
            const BodyId id = world.addBody(nullptr, ball(0.5f), at({0, 0, 0}), mass);
            world.setUseGravity(id, false);
            world.setVelocity(id, {0, 1, 0});
            world.applyImpulse(id, impulse, where);
            // Read before a step, so the impulse has to act at once. Mass 0.5 gives (0, 1, 0) +
            // (8, 0, 4) = (8, 1, 4), and the following tick moves the body by (0.16, 0.02, 0.08).
            expectNear(world.velocity(id), glm::vec3(0, 1, 0) + impulse / mass, 1e-5f);
            world.step(kTick);
            expectNear(world.bodyPose(id).position, (glm::vec3(0, 1, 0) + impulse / mass) * kTick, 1e-5f);
        }
    }
}

TEST(RigidBodies, BodiesPassThroughTriggersAndReportNothing) {
    struct Owner : PhysicsOwner {
    } zone, piece;
    PhysicsWorld world;
    world.addStaticGround(0.0f);
    // Spans heights 1.5 to 2.5, right in the ball's path; a solid box would stop the ball at 2.75
    // instead of letting it reach 0.25.
    world.addTrigger(zone, boxShape({4, 1, 4}), at({0, 2, 0}));
    const BodyId id = world.addBody(&piece, ball(0.25f), at({0, 4, 0}), 1.0f);
    EXPECT_EQ(world.bodyOwner(id), &piece);
    std::size_t enters = 0;
    for (int i = 0; i < 100; ++i) {
        world.step(kTick);
        enters += world.takeEnters().size();
    }
    EXPECT_EQ(enters, 0u);
    EXPECT_NEAR(world.bodyPose(id).position.y, 0.25f, 0.02f);
}

// A piece cut off a mesh: points far from the object's origin. The body turns about the hull's centroid,
// poses in and out stay the object's, and the hull's outer surface (not the points plus a margin) rests
// on the ground.
TEST(RigidBodies, ConvexHullBodyFromPoints) {
    ShapeDesc piece;
    piece.kind = ShapeKind::ConvexHull;
    for (float x : {2.0f, 4.0f}) {
        for (float y : {0.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) piece.hullPoints.push_back({x, y, z});
        }
    }
    piece.hullPoints.push_back({3, 0.5f, 0});  // inside: not a hull corner

    PhysicsWorld world;
    world.addStaticGround(0.0f);
    const glm::quat yaw = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    const BodyId id = world.addBody(nullptr, piece, Pose{{1, 5, 0}, yaw, glm::vec3(1)}, 1.0f);
    const Pose start = world.bodyPose(id);
    expectNear(start.position, {1, 5, 0}, 1e-5f);
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(start.rotation, yaw)), 1.0f, 1e-5f);

    run(world, 150);
    const Pose rest = world.bodyPose(id);
    // The hull's lowest points have y = 0 in the object's own coordinates, so the object's origin
    // ends at ground height, not half a hull above it.
    EXPECT_NEAR(rest.position.y, 0.0f, 0.02f);
    EXPECT_NEAR(glm::abs(glm::dot(rest.rotation, yaw)), 1.0f, 1e-3f) << "fell flat, without tipping";

    // Spun about its centroid: an impulse through it gives no turn, so the pose keeps its rotation.
    world.setUseGravity(id, false);
    world.setBodyPose(id, Pose{{1, 5, 0}, yaw, glm::vec3(1)});
    // Clears what is left from the landing, so the motion below comes from the impulse alone.
    world.setVelocity(id, {0, 0, 0});
    const glm::vec3 centroid = glm::vec3(1, 5, 0) + yaw * glm::vec3(3, 0.5f, 0);
    world.applyImpulse(id, {0, 0, 1});
    run(world, 10);
    const Pose moved = world.bodyPose(id);
    EXPECT_NEAR(glm::abs(glm::dot(moved.rotation, yaw)), 1.0f, 1e-5f);
    // The mass is 1, so the impulse gives 1 unit/s along z, or 0.2 in ten ticks. The centroid is
    // compared because it is the point the body turns about.
    expectNear(moved.position + moved.rotation * glm::vec3(3, 0.5f, 0),
               centroid + glm::vec3(0, 0, 10 * kTick), 1e-4f);
}

TEST(RigidBodies, RemovedBodyIsGoneAndOthersCarryOn) {
    PhysicsWorld world;
    world.addStaticGround(0.0f);
    const BodyId a = world.addBody(nullptr, ball(0.5f), at({0, 0.6f, 0}), 1.0f);
    // Lands on top of a, near 1.5. Once a is removed it must drop to 0.5, which it would not do if
    // it slept on or if a's shape were still there.
    const BodyId b = world.addBody(nullptr, ball(0.5f), at({0, 1.7f, 0}), 1.0f);
    run(world, 20);
    world.removeBody(a);
    EXPECT_FALSE(world.contains(a));
    run(world, 100);
    EXPECT_NEAR(world.bodyPose(b).position.y, 0.5f, 0.02f);
    EXPECT_EQ(world.bodyCount(), 2u);  // b and the ground
}

}  // namespace
}  // namespace rb
