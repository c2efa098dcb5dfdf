#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestScene.h"
#include "platform/render/MeshBuilder.h"

namespace rb {
namespace {

using test::colorDistance;

constexpr int kWidth = 160;
constexpr int kHeight = 160;

// A flat grey wall 8 units ahead filling the view (unlit: ambient 1, no sun), and a camera at the origin.
RenderFrame wallFrame() {
    RenderFrame frame;
    frame.camera.verticalFovDeg = 60.0f;
    frame.env.ambient = glm::vec3(1.0f);
    frame.env.lightColor = glm::vec3(0.0f);
    frame.env.groundEnabled = false;
    frame.env.fogStart = 100.0f;
    frame.env.fogEnd = 200.0f;
    frame.meshes.push_back({MeshBuilder()
                                .box(glm::translate(glm::mat4(1.0f), {0, 0, 18}), glm::vec3(10.0f),
                                     glm::vec4(0.5f, 0.5f, 0.5f, 1.0f))
                                .build(),
                            glm::mat4(1.0f), glm::vec4(1.0f)});
    return frame;
}

// A square ribbon 2 units wide at depth z, in one colour; `flipped` sweeps it the other way round.
Ribbon square(float z, glm::vec4 color, bool additive, bool flipped) {
    Ribbon r;
    r.additive = additive;
    const float x0 = flipped ? 1.0f : -1.0f;
    r.points.push_back({{x0, -1, z}, {x0, 1, z}, color, color});
    r.points.push_back({{-x0, -1, z}, {-x0, 1, z}, color, color});
    return r;
}

class BlendedPasses : public ::testing::TestWithParam<ApiChoice> {
  protected:
    void SetUp() override { ASSERT_TRUE(gl_.open(kWidth, kHeight, GetParam())); }
    test::OffscreenRenderer gl_;
};

// Covering ribbons blend by their alpha, glowing ones add their light and never darken, both sides of a
// ribbon show, and the wall in front of a ribbon hides it.
TEST_P(BlendedPasses, RibbonsCoverOrGlowOverWhatIsBehindAndHideBehindWhatIsInFront) {
    struct Case {
        const char* name;
        Ribbon ribbon;
        glm::vec3 centre;  // the expected colour at the middle of the view
    };
    const Case cases[] = {
        {"opaque", square(5, {1, 0, 0, 1}, false, false), {1, 0, 0}},
        {"half covering", square(5, {1, 0, 0, 0.5f}, false, false), {0.75f, 0.25f, 0.25f}},
        {"swept the other way", square(5, {1, 0, 0, 0.5f}, false, true), {0.75f, 0.25f, 0.25f}},
        {"glowing", square(5, {0.4f, 0.4f, 0, 1}, true, false), {0.9f, 0.9f, 0.5f}},
        {"glowing at half", square(5, {0.4f, 0.4f, 0, 0.5f}, true, false), {0.7f, 0.7f, 0.5f}},
        {"dark glow does not darken", square(5, {0, 0, 0, 1}, true, false), {0.5f, 0.5f, 0.5f}},
        {"behind the wall", square(12, {1, 0, 0, 1}, false, false), {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        RenderFrame frame = wallFrame();
        frame.ribbons.push_back(c.ribbon);
        gl_.renderer->draw(frame, kWidth, kHeight);
        EXPECT_EQ(gl_.renderer->takeGlError(), "") << c.name;
        const RgbaImage image = gl_.renderer->readPixels();
        test::dumpIfAsked(image, std::string("ribbon_") + c.name);
        EXPECT_LT(colorDistance(image.at(kWidth / 2, kHeight / 2), c.centre), 0.02f) << c.name;
        // Outside the ribbon (a 2-unit square at depth 5 covers about a third of the view) the wall shows.
        EXPECT_LT(colorDistance(image.at(4, 4), {0.5f, 0.5f, 0.5f}), 0.02f) << c.name;
    }
}

// Alpha falls off along a ribbon from an opaque head to a clear tail: the picture fades the same way.
TEST_P(BlendedPasses, AFadingRibbonFadesOnTheScreen) {
    Ribbon r;
    const glm::vec4 head{1, 1, 1, 1};
    const glm::vec4 tail{1, 1, 1, 0};
    r.points.push_back({{-1, -0.5f, 5}, {-1, 0.5f, 5}, head, head});
    r.points.push_back({{1, -0.5f, 5}, {1, 0.5f, 5}, tail, tail});
    RenderFrame frame = wallFrame();
    frame.ribbons.push_back(r);
    gl_.renderer->draw(frame, kWidth, kHeight);
    const RgbaImage image = gl_.renderer->readPixels();
    // The ribbon spans x = -1..1 at depth 5: screen x from 80 - 1/5/tan30 * 80 to the mirror of it.
    const float halfPx = 1.0f / 5.0f / std::tan(glm::radians(30.0f)) * kWidth * 0.5f;
    float last = 2.0f;
    for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const int x = static_cast<int>(kWidth * 0.5f - halfPx + 2.0f * halfPx * u);
        const float v = image.at(x, kHeight / 2).x;
        EXPECT_NEAR(v, 0.5f + 0.5f * (1.0f - u), 0.04f) << "at " << u;
        EXPECT_LT(v, last);
        last = v;
    }
}

// A glowing spark adds its light and never darkens what is behind it; a streak is drawn out along its
// motion across the view and stays as thin as a dot across it.
TEST_P(BlendedPasses, SparksGlowAndStreakAlongTheirMotion) {
    RenderFrame frame = wallFrame();
    ParticleInstance glow;
    glow.position = {-1.0f, 0.0f, 5.0f};
    glow.size = 0.4f;
    glow.color = {0.4f, 0.4f, 0.0f, 1.0f};
    glow.additive = true;
    ParticleInstance dark = glow;
    dark.position = {1.0f, 0.0f, 5.0f};
    dark.color = {0.0f, 0.0f, 0.0f, 1.0f};
    ParticleInstance streak;
    streak.position = {0.0f, 1.2f, 5.0f};
    streak.size = 0.1f;
    streak.color = {1.0f, 0.0f, 0.0f, 1.0f};
    streak.velocity = {10.0f, 0.0f, 0.0f};  // across the view
    streak.stretch = 0.1f;                  // one unit long
    frame.particles = {glow, dark, streak};
    gl_.renderer->draw(frame, kWidth, kHeight);
    EXPECT_EQ(gl_.renderer->takeGlError(), "");
    const RgbaImage image = gl_.renderer->readPixels();
    test::dumpIfAsked(image, "sparks");
    const float pxPerUnit = 1.0f / 5.0f / std::tan(glm::radians(30.0f)) * kHeight * 0.5f;
    const auto at = [&](glm::vec2 world) {
        return image.at(static_cast<int>(kWidth * 0.5f + world.x * pxPerUnit),
                        static_cast<int>(kHeight * 0.5f - world.y * pxPerUnit));
    };
    EXPECT_LT(colorDistance(at({-1.0f, 0.0f}), {0.9f, 0.9f, 0.5f}), 0.03f);
    EXPECT_LT(colorDistance(at({1.0f, 0.0f}), {0.5f, 0.5f, 0.5f}), 0.02f);
    EXPECT_LT(colorDistance(at({0.35f, 1.2f}), {1.0f, 0.0f, 0.0f}), 0.05f) << "the streak's length";
    EXPECT_LT(colorDistance(at({-0.35f, 1.2f}), {1.0f, 0.0f, 0.0f}), 0.05f);
    EXPECT_LT(colorDistance(at({0.0f, 1.35f}), {0.5f, 0.5f, 0.5f}), 0.02f) << "as thin as its size across";
    EXPECT_LT(colorDistance(at({0.65f, 1.2f}), {0.5f, 0.5f, 0.5f}), 0.02f) << "and no longer than its motion";
}

INSTANTIATE_TEST_SUITE_P(Apis, BlendedPasses, test::kBothApis, test::apiTestName);

}  // namespace
}  // namespace rb
