/*
 * Pins down the conventions of the math helpers with worked values: the order and direction of
 * Euler angles in degrees, how they read back, and how rotations blend and look along a direction.
 * The motion tests cover stepping toward a target and damped smoothing, including the cases where
 * a step reaches or would pass the target. Vectors are compared by component within a tolerance,
 * and rotations through their dot product.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathUtil.h"

namespace rb::math {
namespace {

void expectVec(glm::vec3 actual, glm::vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// q and -q are the same rotation, so their components may differ in sign; the absolute dot product
// of unit quaternions is 1 in both cases.
void expectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct AxisCase {
    glm::vec3 euler;
    glm::vec3 axis;
    glm::vec3 expected;
};

TEST(Euler, AnglesTurnTheAxesAsTheWorldIsLaidOut) {
    // For {90, 90, 0} the x turn tips forward to (0, -1, 0), which the y turn then leaves alone.
    // The same angles leave right alone in the x turn and take it to (0, 0, -1) in the y turn, so
    // the two rows together fix the order.
    const AxisCase cases[] = {
        {{0, 90, 0}, kForward, {1, 0, 0}},    // +Y turns forward toward +X
        {{90, 0, 0}, kForward, {0, -1, 0}},   // +X tips forward down
        {{0, 0, 90}, kRight, {0, 1, 0}},      // +Z rolls +X toward +Y
        {{90, 90, 0}, kForward, {0, -1, 0}},  // z, then x, then y about world axes
        {{90, 90, 0}, kRight, {0, 0, -1}},        {{0, 90, 90}, kRight, {0, 1, 0}},
        {{30, 0, 0}, kUp, {0, 0.8660254f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectVec(fromEuler(c.euler) * c.axis, c.expected);
    }
}

TEST(Euler, ReadBackGivesAnglesInZeroTo360) {
    // Each pair is the angles put in and the angles expected back, wrapped into range: -10 becomes
    // 350, 370 becomes 10 and -5 becomes 355.
    const glm::vec3 cases[][2] = {
        {{30, 45, 60}, {30, 45, 60}},   {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{10, 370, -5}, {10, 10, 355}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec3 got = toEuler(fromEuler(c[0]));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
        expectVec(got, c[1], 1e-3f);
    }
}

// At a pitch of 90 or -90 yaw and roll turn about the same line, so many angle pairs give one
// rotation. The yaw is read as 0 and the roll takes the rest: {90, 30, 0} comes back as {90, 0,
// 330}. Hence the loop compares rotations, not angles.
TEST(Euler, NearStraightUpOrDownTheYawIsZero) {
    for (const glm::vec3 e : {glm::vec3(90, 30, 0), glm::vec3(-90, 0, 40), glm::vec3(90, 10, 20)}) {
        const glm::quat q = fromEuler(e);
        const glm::vec3 back = toEuler(q);
        EXPECT_NEAR(back.y, 0.0f, 1e-3f);
        expectSameRotation(fromEuler(back), q);
    }
    expectVec(toEuler(fromEuler({90, 30, 0})), {90, 0, 330}, 1e-2f);
}

TEST(Rotation, BlendIsNormalisedOnTheShortPathWithAClampedFactor) {
    const glm::quat a = fromEuler({0, 0, 0});
    const glm::quat b = fromEuler({0, 90, 0});
    expectSameRotation(blendRotation(a, b, 2.0f), b);
    expectSameRotation(blendRotation(a, b, -1.0f), a);
    expectSameRotation(blendRotation(a, b, 0.5f), fromEuler({0, 45, 0}));
    // The negated quaternion tests the short path: going the long way round, 270 degrees
    // backwards, halfway would be -135 instead of 45.
    expectSameRotation(blendRotation(a, -b, 0.5f), fromEuler({0, 45, 0}));  // -b is the same rotation
    EXPECT_NEAR(glm::length(blendRotation(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
    const glm::quat q = lookRotation({1, 0, 0});
    expectVec(q * kForward, {1, 0, 0});
    expectVec(q * kUp, {0, 1, 0});
    // The direction need not have unit length.
    expectVec(lookRotation({0, 0, 2}) * kRight, {1, 0, 0});
    const glm::quat down = lookRotation({0, -1, 1});
    EXPECT_NEAR(toEuler(down).x, 45.0f, 1e-3f);
    // A zero direction has nowhere to look and gives the identity (glm takes w first).
    expectSameRotation(lookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
    expectVec(lookRotation({0, 1, 0}) * kForward, {0, 1, 0});  // parallel to up: still looks there
}

TEST(Motion, MoveTowardsStepsAndLandsWithinReach) {
    // The distance is 5, so a step of 2 covers 2/5 of (3, 4), which is (1.2, 1.6). A step of 5
    // lands exactly.
    expectVec(moveTowards({0, 0, 0}, {3, 4, 0}, 2.0f), {1.2f, 1.6f, 0});
    expectVec(moveTowards({0, 0, 0}, {3, 4, 0}, 5.0f), {3, 4, 0});
    // Already at the target there is no direction to move away in, so even a negative step stays
    // put.
    expectVec(moveTowards({3, 4, 0}, {3, 4, 0}, -1.0f), {3, 4, 0});
    expectVec(moveTowards({0, 0, 0}, {3, 4, 0}, -1.0f), {-0.6f, -0.8f, 0});  // a negative step moves away
    EXPECT_FLOAT_EQ(moveTowards(1.0f, 2.0f, 0.25f), 1.25f);
}

TEST(Motion, SmoothDampMatchesTheCriticallyDampedStep) {
    glm::vec3 v(0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 out = smoothDamp({0, 0, 0}, {10, 0, 0}, v, 1.0f, inf, 0.1f);
    EXPECT_NEAR(out.x, 0.172640f, 1e-4f);
    EXPECT_NEAR(v.x, 3.275794f, 1e-4f);

    // The velocity is both read and written by smoothDamp, so it is reset before each case. Here
    // the speed limit is 1 instead of infinite, and both results are a tenth of those above:
    // 0.017264 against 0.172640.
    v = glm::vec3(0.0f);
    const glm::vec3 capped = smoothDamp({0, 0, 0}, {10, 0, 0}, v, 1.0f, 1.0f, 0.1f);
    EXPECT_NEAR(capped.x, 0.017264f, 1e-5f);
    EXPECT_NEAR(v.x, 0.327579f, 1e-5f);

    v = glm::vec3(100.0f, 0, 0);  // would overshoot: lands on the target and stops
    expectVec(smoothDamp({9.99f, 0, 0}, {10, 0, 0}, v, 0.3f, inf, 0.1f), {10, 0, 0});
    expectVec(v, {0, 0, 0});
}

}  // namespace
}  // namespace rb::math
