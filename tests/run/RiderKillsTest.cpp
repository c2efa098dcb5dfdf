/*
 * Moves a blade onto enemies and a bullet in scenes built from JSON text, and checks what the
 * rider and the kill counter make of it. Each hit is made by placing the blade at the target's
 * position and stepping the engine, so results are read only after a step. One test counts deaths
 * and the finish event they raise; the other follows the rider's look target before and after a
 * bullet is cut. Each test builds its own engine, but the finish event is static and shared
 * between them.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "run/CameraMovement.h"
#include "run/CameraMovementTen.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Registered by address with a static event, so it must be removed before it goes out of scope.
struct Finishes {
    int count = 0;
    void OnFinish() { ++count; }
};

// A kill-count level: a rider that never starts moving, five swordsmen far apart, and a loose blade.
std::string killCountScene() {
    // Each entry begins with a comma because the list is appended after the Count object in the
    // array below.
    std::string enemies;
    for (int i = 0; i < 5; ++i) {
        // The enemies stand at x = 0, 20, 40, 60 and 80, so a blade one unit wide reaches one of
        // them at a time.
        enemies += R"(,{"prefab": "sword_enemy", "name": "E)" + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(20 * i) + R"(, 0, 40]}})";
    }
    return R"({"name": "t", "objects": [
      {"name": "Route", "components": [{"type": "Path", "_pathPoints": ["Route/P0"]}],
       "children": [{"name": "P0", "transform": {"position": [0, 1, 5]}}]},
      {"name": "Rider", "tag": "Player", "transform": {"position": [0, 1, -30]},
       "components": [{"type": "Collider", "shape": "Sphere", "radius": 0.3},
                      {"type": "CameraMovement", "_playerCamera": "Rider/Cam", "_path": "Route"}],
       "children": [{"name": "Cam", "components": [{"type": "Camera"},
                     {"type": "Animator", "controller": "enemy_test", "enabled": false}]}]},
      {"name": "Blade", "tag": "Sword", "transform": {"position": [0, -50, 0]},
       "components": [{"type": "Collider", "size": [1, 1, 0.2]}]},
      {"name": "Count", "components": [{"type": "CameraMovementTen"}]})" +
           enemies + "]}";
}

TEST(KillCount, FourthDeathFinishesAndTheFifthRaisesNothing) {
    auto engine = makeEngine(gameTypes(), fixtureDir() / "enemies");
    ASSERT_TRUE(addSceneText(*engine, killCountScene()));
    Finishes finishes;
    CameraMovement::onReachedFinish.add<&Finishes::OnFinish>(&finishes);
    engine->step(0.02f);
    GameObject* blade = engine->find("Blade");
    auto* ten = engine->find("Count")->getComponent<CameraMovementTen>();
    for (int i = 0; i < 5; ++i) {
        // The blade goes to the Body child, whose position is looked up afresh for each enemy.
        const glm::vec3 body = engine->find("E" + std::to_string(i) + "/Body")->transform().position();
        blade->transform().setPosition(body);
        engine->step(0.02f);
        // The blade goes back far below the scene for a frame, which separates one hit from the
        // next.
        blade->transform().setPosition({0, -50, 0});
        engine->step(0.02f);
        EXPECT_EQ(ten->deadEnemies(), i + 1);
        // The index starts at 0, so i = 3 is the fourth death. The expected counts are 0, 0, 0, 1,
        // 1, while the death count goes on to 5.
        EXPECT_EQ(finishes.count, i >= 3 ? 1 : 0) << "after death " << i + 1;
    }
    // The rider was only told to finish: it is not stopped, and it is not at its end.
    EXPECT_FALSE(engine->find("Rider")->getComponent<CameraMovement>()->isReachedEnd());
    // The event outlives this test; without the removal it would keep a pointer to a dead local.
    CameraMovement::onReachedFinish.remove<&Finishes::OnFinish>(&finishes);
}

// The scene contains no enemy, so the release can only come from the bullet.
TEST(RiderRelease, CuttingABulletReleasesTheLookTargetThoughNoEnemyDied) {
    auto engine = makeEngine(gameTypes(), fixtureDir() / "enemies");
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
      {"name": "Route", "components": [{"type": "Path", "_pathPoints": ["Route/P0"]}],
       "children": [{"name": "P0", "transform": {"position": [0, 1, 5]}}]},
      {"name": "Rider", "tag": "Player", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "Collider", "shape": "Sphere", "radius": 0.3},
                      {"type": "CameraMovement", "_playerCamera": "Rider/Cam", "_path": "Route"}],
       "children": [{"name": "Cam", "components": [{"type": "Camera"},
                     {"type": "Animator", "controller": "enemy_test", "enabled": false}]}]},
      {"name": "Fov", "tag": "EnemyFov", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Collider"}]},
      {"name": "Blade", "tag": "Sword", "transform": {"position": [0, -50, 0]},
       "components": [{"type": "Collider", "size": [1, 1, 0.2]}]},
      {"prefab": "bullet", "name": "Shot", "transform": {"position": [30, 1, 40]}}
    ]})"));
    engine->step(0.02f);
    engine->step(0.02f);
    auto* rider = engine->find("Rider")->getComponent<CameraMovement>();
    // The bullet has to be a look target first, or the zero below would prove nothing.
    ASSERT_EQ(rider->lookTargetCount(), 1u);
    // Uses the shot's current position, since it may have left its starting point during the two
    // frames.
    engine->find("Blade")->transform().setPosition(engine->find("Shot")->transform().position());
    engine->step(0.02f);
    EXPECT_EQ(rider->lookTargetCount(), 0u);
    // The list being empty is not enough: the rider's current target must be cleared as well.
    EXPECT_EQ(rider->lookTarget(), nullptr);
}

}  // namespace
}  // namespace rb::test
