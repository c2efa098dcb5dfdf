#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/CameraMatrices.h"

namespace rb {
namespace {

glm::vec3 ndc(const CameraMatrices& m, glm::vec3 world) {
    const glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

RenderCamera camera(glm::vec3 position, glm::quat rotation, float fov = 60.0f) {
    RenderCamera c;
    c.position = position;
    c.rotation = rotation;
    c.verticalFovDeg = fov;
    c.nearPlane = 0.5f;
    c.farPlane = 100.0f;
    return c;
}

// Points in our left-handed world land where a camera looking +Z sees them: +X to the right, +Y up,
// the near and far planes at depth -1 and 1, the edge of the vertical field of view at y = 1.
TEST(CameraMatricesTest, MapsOurWorldToGlClipSpace) {
    const CameraMatrices m = CameraMatrices::from(camera({1, 2, 3}, glm::quat(1, 0, 0, 0)), 0.5f);
    struct Case {
        glm::vec3 world;
        glm::vec3 expected;
    };
    const float t = std::tan(glm::radians(30.0f));
    for (const Case& c : {Case{{1, 2, 13}, {0, 0, 0}}, Case{{1 + 10 * t * 0.5f, 2, 13}, {1, 0, 0}},
                          Case{{1, 2 + 10 * t, 13}, {0, 1, 0}}, Case{{1, 2 - 4 * t, 7}, {0, -1, 0}},
                          Case{{1, 2, 3.5f}, {0, 0, -1}}, Case{{1, 2, 103}, {0, 0, 1}}}) {
        const glm::vec3 p = ndc(m, c.world);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
        if (c.expected.z != 0.0f) {
            EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        }
    }
    // Behind the camera: negative w, so GL clips it.
    EXPECT_LT((m.viewProjection * glm::vec4(1, 2, 0, 1)).w, 0.0f);
}

TEST(CameraMatricesTest, FollowsTheCameraRotation) {
    // Turned 90 degrees about +Y: +Z turns toward +X, so the camera looks along +X with -Z on its right.
    const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const CameraMatrices m = CameraMatrices::from(camera({0, 0, 0}, yaw), 1.0f);
    EXPECT_NEAR(glm::distance(m.forward, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(m.right, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    const glm::vec3 ahead = ndc(m, {10, 0, 0});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_GT(ndc(m, {10, 0, -2}).x, 0.0f);
    // Pitched down by +X: things below the horizon move to the centre.
    const glm::quat pitch = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    const CameraMatrices down = CameraMatrices::from(camera({0, 0, 0}, pitch), 1.0f);
    EXPECT_NEAR(ndc(down, {0, -std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))}).y, 0.0f, 1e-4f);
}

// The outward side of a triangle (cross(b - a, c - a) in our world) reaches the screen clockwise,
// which is why the renderer makes GL_CW its front face.
TEST(CameraMatricesTest, OutwardFacesArriveClockwise) {
    const CameraMatrices m = CameraMatrices::from(camera({0, 0, 0}, glm::quat(1, 0, 0, 0)), 1.0f);
    const glm::vec3 a{0, 0, 5}, b{0, 1, 5}, c{1, 0, 5};
    ASSERT_LT(glm::cross(b - a, c - a).z, 0.0f);  // outward faces the camera
    const glm::vec2 pa(ndc(m, a)), pb(ndc(m, b)), pc(ndc(m, c));
    const glm::vec2 u = pb - pa, v = pc - pa;
    EXPECT_LT(u.x * v.y - u.y * v.x, 0.0f) << "negative signed area = clockwise in GL window space";
}

}  // namespace
}  // namespace rb
