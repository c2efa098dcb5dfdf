/*
 * Puts a rider with a camera on a short route built from scene text and checks how it moves,
 * looks, slows, dies and finishes. make() builds the engine and scene, ties the two static rider
 * events to the counters and runs one frame. The rider then stays put until startRun() calls
 * OnStartGame, so a moving test needs both calls in that order. After that the tests step the
 * engine in small frames and read the rider's state, the counters and the object transforms. The
 * last test builds its scenes directly, because it expects loading to fail.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/anim/Animator.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "run/CameraMovement.h"
#include "run/Path.h"
#include "run/StartTutor.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// A rider at the origin with a camera, and a route of points given as JSON objects.
std::string riderScene(const std::string& points, const std::string& pointNames,
                       const std::string& riderExtra = "") {
    // The points and their names go into separate arrays, the children of Route and the path list,
    // so both arguments must name the same points in route order. riderExtra lands inside the
    // CameraMovement object after its last field, so text passed there has to begin with a comma.
    // The Animator starts disabled, which lets a test see that death switches it on.
    return R"({"name": "t", "objects": [
      {"name": "Route", "components": [{"type": "Path", "_pathPoints": [)" +
           pointNames + R"(]}], "children": [)" + points + R"(]},
      {"name": "Rider", "tag": "Player", "components": [
         {"type": "Collider", "shape": "Sphere", "radius": 0.3},
         {"type": "CameraMovement", "_playerCamera": "Rider/Cam", "_path": "Route",
          "_minDistanceToGoOnNextPoint": 0.5, "_defaultMoveSpeed": 6, "_slowMoveSpeed": 2,
          "_defaultFov": 60, "_slowFov": 40, "_smoothFov": 100, "_smoothLook": 5)" +
           riderExtra + R"(}],
       "children": [{"name": "Cam", "components": [{"type": "Camera"},
                     {"type": "Animator", "controller": "rider", "enabled": false}]}]}
    ]})";
}

class RiderTest : public ::testing::Test {
  protected:
    void make(const std::string& scene) {
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        ASSERT_TRUE(addSceneText(*engine, scene));
        rider = engine->find("Rider")->getComponent<CameraMovement>();
        // Both events are static members, not tied to one rider. They are connected before the
        // first frame, so anything raised in that frame is counted too.
        CameraMovement::onReachedFinish.add<&RiderTest::OnFinish>(this);
        CameraMovement::onDeath.add<&RiderTest::OnDeath>(this);
        engine->step(1.0f / 60);  // first frame
    }
    void startRun() { rider->OnStartGame(); }
    void OnFinish() { ++finishes; }
    void OnDeath() { ++deaths; }
    // Places a trigger for the rider; the tag alone decides whether it acts as a view zone, a slow
    // zone or an enemy. Tag and position are set before the collider is added, so the volume
    // already has both when it first exists. The engine owns the returned object.
    GameObject& zone(const char* name, const char* tag, glm::vec3 at) {
        GameObject& z = engine->createObject(name);
        z.setTag(tag);
        z.transform().setPosition(at);
        ShapeDesc box;
        box.size = glm::vec3(1.0f);
        z.addComponent<Collider>(box);
        return z;
    }
    float fov() { return engine->find("Rider/Cam")->getComponent<Camera>()->fieldOfView(); }

    // Owns all objects of the scene; rider points into it and is valid only as long as it lives.
    std::unique_ptr<Engine> engine;
    CameraMovement* rider = nullptr;
    int finishes = 0;
    int deaths = 0;
};

// P0 lies 0.2 from the rider's start, inside the 0.5 reach, so it is passed without any travel.
// The route then runs about 10 units along +Z and turns right for 10 along +X, and only P2 has a
// rotation, 90 degrees of yaw.
const std::string kLine = R"({"name": "P0", "transform": {"position": [0, 0, 0.2]}},
                              {"name": "P1", "transform": {"position": [0, 0, 10]}},
                              {"name": "P2", "transform": {"position": [10, 0, 10], "rotation": [0, 90, 0]}})";
const std::string kLineNames = R"("Route/P0", "Route/P1", "Route/P2")";

TEST_F(RiderTest, NothingMovesBeforeTheStartTap) {
    make(riderScene(kLine, kLineNames));
    // Half a second, in which a moving rider at speed 6 would cover 3 units.
    stepFrames(*engine, 30);
    EXPECT_EQ(engine->find("Rider")->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(rider->currentPathPoint(), 0);
}

TEST_F(RiderTest, PointWithinReachIsPassedOnTheFirstMovingFrameAndTheRouteEndsWithOneFinish) {
    make(riderScene(kLine, kLineNames));
    startRun();
    engine->step(1.0f / 60);
    EXPECT_EQ(rider->currentPathPoint(), 1);
    // About 20 units at speed 6 take under 4 seconds, and 600 frames are 10. The spare time would
    // expose a finish raised again on later frames.
    stepFrames(*engine, 600);
    EXPECT_TRUE(rider->isReachedEnd());
    EXPECT_EQ(finishes, 1);
    const glm::vec3 end = engine->find("Rider")->transform().position();
    // A point counts as reached from 0.5 away, so the rider may stop that far short of P2.
    EXPECT_NEAR(glm::distance(end, glm::vec3(10, 0, 10)), 0.0f, 0.5f);
    // Turned toward the last point's orientation.
    EXPECT_NEAR(engine->find("Rider")->transform().eulerAngles().y, 90.0f, 2.0f);
}

TEST_F(RiderTest, SinglePointFinishesTheFrameAfterArrival) {
    make(riderScene(R"({"name": "P0", "transform": {"position": [0, 0, 3]}})", R"("Route/P0")"));
    startRun();
    int arrivedAt = -1;
    for (int f = 1; f <= 120 && finishes == 0; ++f) {
        engine->step(1.0f / 60);
        // Passing the only point moves the index to 1, one past the end of the route. The finish
        // is checked in the same iteration, so a finish raised already on the arrival frame would
        // fail the comparison below.
        if (arrivedAt < 0 && rider->currentPathPoint() == 1) arrivedAt = f;
        if (finishes) {
            EXPECT_EQ(f, arrivedAt + 1);
        }
    }
    EXPECT_EQ(finishes, 1);
    stepFrames(*engine, 30);
    EXPECT_EQ(finishes, 1);
}

TEST_F(RiderTest, GetPointClampsTheIndex) {
    make(riderScene(kLine, kLineNames));
    const Path& path = *rider->path();
    EXPECT_EQ(path.lenght(), 3);
    // Addresses are compared, so the same transform must come back, not merely an equal position.
    // With three points, -1 becomes 0, while 3 and 99 become 2.
    EXPECT_EQ(&path.GetPoint(-1), &engine->find("Route/P0")->transform());
    EXPECT_EQ(&path.GetPoint(3), &engine->find("Route/P2")->transform());
    EXPECT_EQ(&path.GetPoint(99), &engine->find("Route/P2")->transform());
}

TEST_F(RiderTest, FieldOfViewZonesQueueAndAreReleasedByKills) {
    make(riderScene(kLine, kLineNames));
    startRun();
    // Both view zones and the slow zone cover the rider near its start, so two frames are enough
    // to queue A, then B, and to set the slow speed.
    GameObject& a = zone("FovA", "EnemyFov", {0, 0, 0});
    GameObject& b = zone("FovB", "EnemyFov", {0, 0, 0.3f});
    zone("Slow", "EnemySlow", {0, 0, 0});
    stepFrames(*engine, 2);
    EXPECT_EQ(rider->lookTargetCount(), 2u);
    EXPECT_EQ(rider->lookTarget(), &a.transform());
    EXPECT_FLOAT_EQ(rider->currentMoveSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(rider->currentFov(), 40.0f);
    // A kill drops the front of the queue, whichever enemy died: here A goes and B moves up.
    rider->OnKillEnemy();
    EXPECT_EQ(rider->lookTarget(), &b.transform());
    EXPECT_FLOAT_EQ(rider->currentMoveSpeed(), 2.0f);  // the slow speed lasts until the queue empties
    rider->OnKillEnemy();
    EXPECT_EQ(rider->lookTarget(), nullptr);
    EXPECT_FLOAT_EQ(rider->currentMoveSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(rider->currentFov(), 60.0f);
    // currentFov() has its new value at once, while the camera itself is read only after half a
    // second of frames.
    stepFrames(*engine, 30);
    EXPECT_NEAR(fov(), 60.0f, 1e-3f);
}

TEST_F(RiderTest, KillWithAnEmptyQueueStillRestoresSpeedAndView) {
    make(riderScene(kLine, kLineNames));
    startRun();
    // A slow zone lowers the speed without queueing a look target, so the kill below finds nothing
    // to release.
    zone("Slow", "EnemySlow", {0, 0, 0});
    stepFrames(*engine, 2);
    EXPECT_FLOAT_EQ(rider->currentMoveSpeed(), 2.0f);
    rider->OnKillEnemy();
    EXPECT_FLOAT_EQ(rider->currentMoveSpeed(), 6.0f);
}

TEST_F(RiderTest, DestroyedLookTargetCountsAsNoneWhileTheViewStaysNarrow) {
    make(riderScene(R"({"name": "P0", "transform": {"position": [0, 0, 0.2]}},
                       {"name": "P1", "transform": {"position": [0, 0, 100]}})",
                    R"("Route/P0", "Route/P1")"));
    startRun();
    // The zone is created off to the side and moved onto the rider, so contact comes from its new
    // position.
    GameObject& a = zone("FovA", "EnemyFov", {5, 0, 0});
    a.transform().setPosition({0, 0, 0});
    stepFrames(*engine, 2);
    ASSERT_EQ(rider->lookTarget(), &a.transform());
    engine->destroy(a);
    // No kill released the target, so the narrow 40 degree view remains. P1 is 100 units away,
    // which keeps the rider on a straight leg while it turns back.
    stepFrames(*engine, 100);
    EXPECT_EQ(rider->lookTarget(), nullptr);
    EXPECT_FLOAT_EQ(rider->currentFov(), 40.0f);
    // Turning with the path points again: facing +Z toward P1.
    EXPECT_NEAR(math::signedDegrees(engine->find("Rider")->transform().eulerAngles().y), 0.0f, 1.0f);
}

TEST_F(RiderTest, EveryEnemyContactRunsTheDeathStepsAndMovementStops) {
    make(riderScene(kLine, kLineNames));
    startRun();
    GameObject& blade = zone("Blade", "Enemy", {0, 0, 0});
    stepFrames(*engine, 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(rider->isDead());
    EXPECT_TRUE(engine->log().contains("\xEF\xA3\xB5 箪桊"));
    auto* anim = engine->find("Rider/Cam")->getComponent<Animator>();
    EXPECT_TRUE(anim->enabled());
    const glm::vec3 at = engine->find("Rider")->transform().position();
    // Two frames pass with the blade inactive, so the old contact ends before the blade returns.
    blade.setActive(false);
    stepFrames(*engine, 2);
    blade.setActive(true);  // a new contact: the death steps run again
    stepFrames(*engine, 10);
    EXPECT_EQ(deaths, 2);
    // The position must match exactly: neither the twelve frames since it was read nor the second
    // death may move the rider.
    EXPECT_EQ(engine->find("Rider")->transform().position(), at);
}

TEST_F(RiderTest, SlowMotionSlowsMovement) {
    make(riderScene(kLine, kLineNames));
    startRun();
    engine->step(1.0f / 60);  // passes P0
    // Measured after P0 is passed, so the remaining motion lies along Z toward P1.
    const float z0 = engine->find("Rider")->transform().position().z;
    engine->setTimeScale(0.5f);
    stepFrames(*engine, 30);
    // Speed 6 for 0.5 s of real time at half scale gives 1.5 units; unscaled it would be 3.
    EXPECT_NEAR(engine->find("Rider")->transform().position().z - z0, 6.0f * 0.5f * 0.5f, 0.05f);
}

TEST_F(RiderTest, SceneRequirementsFailTheLoad) {
    engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    const auto noPoints = engine->scenes().buildSceneFromText(
        "t",
        R"({"name": "t", "objects": [{"name": "Route", "components": [{"type": "Path", "_pathPoints": []}]}]})");
    EXPECT_NE(noPoints.error.find("Route: Path: _pathPoints: missing required field"), std::string::npos)
        << noPoints.error;
    std::string noAnimator = riderScene(kLine, kLineNames);
    // Cuts the Animator entry, with its leading comma, out of the component list so that the JSON
    // stays valid. Both literals must match the text in riderScene() exactly, line break and
    // indentation included. If the search found nothing, replace() would throw std::out_of_range.
    noAnimator.replace(noAnimator.find(R"(,
                     {"type": "Animator")"),
                       std::string(R"(,
                     {"type": "Animator", "controller": "rider", "enabled": false})")
                           .size(),
                       "");
    const auto built = engine->scenes().buildSceneFromText("t", noAnimator);
    EXPECT_NE(built.error.find("needs an Animator"), std::string::npos) << built.error;
}

}  // namespace
}  // namespace rb::test
