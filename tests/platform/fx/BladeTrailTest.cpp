#include <gtest/gtest.h>

#include <cmath>

#include "platform/fx/BladeTrail.h"
#include "platform/fx/FxTypes.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A view that carries a blade along +Z; the blade points along its own +Z.
class BladeTrailTest : public ::testing::Test {
  protected:
    BladeTrailTest() {
        registerFxTypes(types);
        engine = makeEngine(types);
        view = &engine->createObject("View");
        trail = &engine->createObject("Blade", view).addComponent<BladeTrail>();
        trail->inner = {0, 0, 0.5f};
        trail->outer = {0, 0, 1.0f};
        trail->lifetime = 0.2f;
        trail->fullSpeed = 4.0f;
        trail->color = {1, 1, 1, 0.8f};
        trail->innerAlpha = 0.5f;
    }
    // Swings the blade about the view's up axis at `degPerSecond` while the view rides forward.
    void ride(int frames, float degPerSecond, float riderSpeed) {
        for (int i = 0; i < frames; ++i) {
            yaw += degPerSecond * kDt;
            trail->transform().setLocalEulerAngles({0, yaw, 0});
            view->transform().setPosition(view->transform().position() + glm::vec3(0, 0, riderSpeed * kDt));
            engine->step(kDt);
        }
    }
    Ribbon ribbon() const {
        Ribbon r;
        trail->ribbon(r);
        return r;
    }
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    GameObject* view = nullptr;
    BladeTrail* trail = nullptr;
    float yaw = 0.0f;
};

TEST_F(BladeTrailTest, TheRidersTravelLeavesNoTrailOnlyTheSwingDoes) {
    ride(20, 0.0f, 5.0f);  // riding, blade still in the view
    for (const RibbonPoint& p : ribbon().points) EXPECT_EQ(p.outerColor.a, 0.0f);

    ride(6, 600.0f, 5.0f);  // a swing: 10 degrees a frame, the tip at 1 unit moves 10 units/s
    const Ribbon r = ribbon();
    ASSERT_GE(r.points.size(), 6u);
    // The head is the blade where it is now, in the world, at full alpha; inner edge at innerAlpha of it.
    const glm::vec3 tipNow = trail->transform().transformPoint(trail->outer);
    EXPECT_LT(glm::distance(r.points.front().outer, tipNow), 1e-4f);
    EXPECT_NEAR(r.points.front().outerColor.a, 0.8f, 0.05f);
    EXPECT_NEAR(r.points.front().innerColor.a, 0.4f, 0.03f);
    // Alpha falls from the head to the tail, which is clear.
    for (std::size_t i = 1; i < r.points.size(); ++i) {
        EXPECT_LE(r.points[i].outerColor.a, r.points[i - 1].outerColor.a + 1e-6f) << i;
    }
    EXPECT_EQ(r.points.back().outerColor.a, 0.0f);
    // The trail rides with the view: every point lies on the circle the tip sweeps about the view now
    // (a trail left in the world would trail behind by the distance ridden).
    const glm::vec3 centre = view->transform().position();
    for (const RibbonPoint& p : r.points) {
        EXPECT_NEAR(glm::distance(glm::vec2(p.outer.x, p.outer.z), glm::vec2(centre.x, centre.z)), 1.0f,
                    0.02f);
    }
}

TEST_F(BladeTrailTest, SamplesLiveTheirLifetimeInGameTimeAndGoWhenSwitchedOff) {
    ride(30, 600.0f, 0.0f);
    const std::size_t live = trail->sampleCount();
    EXPECT_NEAR(static_cast<double>(live), 0.2 / kDt, 1.5);  // older ones were dropped

    // Frozen game (time scale 0): the blade moves, but nothing is sampled and nothing ages.
    engine->setTimeScale(0.0f);
    const Ribbon before = ribbon();
    ride(30, 600.0f, 0.0f);
    EXPECT_EQ(trail->sampleCount(), live);
    yaw -= 30 * 600.0f * kDt;  // put the blade back where it was frozen
    trail->transform().setLocalEulerAngles({0, yaw, 0});
    const Ribbon after = ribbon();
    ASSERT_EQ(after.points.size(), before.points.size());
    for (std::size_t i = 0; i < after.points.size(); ++i) {
        EXPECT_FLOAT_EQ(after.points[i].outerColor.a, before.points[i].outerColor.a) << i;
    }

    // Slow motion at a quarter: the same lifetime in game time holds four times the frames.
    engine->setTimeScale(0.25f);
    ride(120, 150.0f, 0.0f);
    EXPECT_NEAR(static_cast<double>(trail->sampleCount()), 4 * 0.2 / kDt, 2.0);

    trail->setEnabled(false);
    EXPECT_EQ(trail->sampleCount(), 0u);
    std::vector<Ribbon> drawn;
    collectRibbons(*engine, drawn);
    EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace rb::test
