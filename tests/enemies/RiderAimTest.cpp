#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/LevelProgress.h"
#include "enemies/Enemy.h"
#include "enemies/RiderAim.h"
#include "run/CameraMovement.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// A shot fired along interceptDirection, with its speed and drop, passes through the moving target.
TEST(RiderAim, InterceptDirectionMeetsTheMovingTarget) {
    struct Case {
        const char* what;
        glm::vec3 from, target, velocity;
        float speed;
        glm::vec3 drop;
    };
    const Case cases[] = {
        {"still target", {0, 1.4f, 0}, {0, 1.6f, -7}, {0, 0, 0}, 6, {0, 0, 0}},
        {"rider riding at the gun", {0, 1.4f, 0}, {0.5f, 1.6f, -7}, {0, 0, 4.5f}, 6, {0, 0, 0}},
        {"rider crossing", {0, 1.4f, 0}, {-3, 1.6f, -6}, {2.5f, 0, 2}, 6, {0, 0, 0}},
        {"rocket that falls", {0.3f, 1.4f, 0.8f}, {0, 1.6f, -9}, {0, 0, 3}, 7, {0, -0.981f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 d = RiderAim::interceptDirection(c.from, c.target, c.velocity, c.speed, c.drop);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
        float closest = 1e9f;
        for (float t = 0; t < 4; t += 0.001f) {
            const glm::vec3 shot = c.from + d * c.speed * t + c.drop * t * t;
            closest = std::min(closest, glm::distance(shot, c.target + c.velocity * t));
        }
        EXPECT_LT(closest, 0.05f);
    }
    // No speed: straight at the target.
    const glm::vec3 d = RiderAim::interceptDirection({0, 0, 0}, {0, 0, 5}, {3, 0, 0}, 0, {0, 0, 0});
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
}

// In the levels that bring in the gunman, the bazooka soldier and the shuriken thrower, the first of them
// kills a rider who never swings with its shot, before the rider could run into it.
TEST(RiderAim, FirstRangedEnemyOfItsLevelShootsAStillRiderDown) {
    for (int level : {5, 6, 7}) {
        SCOPED_TRACE("Level" + std::to_string(level));
        auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        LevelProgress::isFirstGame = false;  // past the home page: the tap lands on the start area
        ASSERT_EQ(engine->loadSceneNow(level), std::nullopt);
        engine->setEventCapture(true);
        const CameraMovement* rider = engine->findFirst<CameraMovement>();
        const Enemy* first = engine->findFirst<Enemy>();
        ASSERT_NE(rider, nullptr);
        ASSERT_NE(first, nullptr);
        engine->pointer().pointerEvent(540, 960, true);
        stepFrames(*engine, 1);
        engine->pointer().pointerEvent(540, 960, false);
        for (int i = 0; i < 60 * 40 && !rider->isDead(); ++i) stepFrames(*engine, 1);
        ASSERT_TRUE(rider->isDead());
        EXPECT_FALSE(first->isDead());
        EXPECT_GT(glm::distance(rider->transform().position(), first->transform().position()), 2.5f);
    }
}

}  // namespace
}  // namespace rb::test
