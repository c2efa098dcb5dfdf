/*
 * Swipes a pointer across a small sword rig and checks the pivot's angles, then how the sword
 * follows the rig, rolls and reports enemy contacts. The constructor loads the scene, runs a frame
 * and starts the game, because swipes are ignored before that. Pointer input turns Pivot, while
 * the sword takes its position from Tip and its pitch and yaw from Pivot.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/input/Pointer.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "run/StartTutor.h"
#include "run/SwordFollow.h"
#include "run/SwordPivotRotate.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// A swipe of 100 pixels is one unit and turns the pivot by 20 degrees. Tip is a sibling of Pivot,
// not its child, so turning the pivot does not move the point the sword follows.
const char* kSwordScene = R"({"name": "t", "objects": [
  {"name": "Rig", "children": [
     {"name": "Pivot", "transform": {"rotation": [-10, 0, 0]}},
     {"name": "Tip", "transform": {"position": [0, 0, 1]}},
     {"name": "Aim", "components": [{"type": "SwordPivotRotate", "_swordPivot": "Rig/Pivot", "_turnForce": 20,
        "_divisorBySwipeDelta": 100, "_maxXAngle": 30, "_minXAngle": -30, "_maxYAngle": 45, "_minYAngle": -45}]}]},
  {"name": "Sword", "tag": "Sword", "components": [
     {"type": "Collider", "size": [0.1, 0.1, 1]},
     {"type": "SwordFollow", "_positionPivot": "Rig/Tip", "_rotationPivot": "Rig/Pivot", "_smoothTime": 0.05, "_maxSpeed": 100}]}
]})";

class SwordTest : public ::testing::Test {
  protected:
    SwordTest() {
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        // A constructor cannot use ASSERT macros, which return from the function, so this is an
        // EXPECT.
        EXPECT_TRUE(addSceneText(*engine, kSwordScene));
        pivot = &engine->find("Rig/Pivot")->transform();
        sword = engine->find("Sword");
        engine->step(1.0f / 60);
        engine->find("Rig/Aim")->getComponent<SwordPivotRotate>()->OnStartGame();
    }
    // The event is only queued up for the engine here; the frames stepped after it let the aim
    // react.
    void pointer(float x, float y, bool down, int frames = 1) {
        engine->pointer().pointerEvent(x, y, down);
        stepFrames(*engine, frames);
    }
    // Euler angles read back from 0 to 360, so they are folded to signed values before being
    // compared with limits such as -30.
    glm::vec2 pitchYaw() const {
        const glm::vec3 e = pivot->localEulerAngles();
        return {math::signedDegrees(e.x), math::signedDegrees(e.y)};
    }
    std::unique_ptr<Engine> engine;
    Transform* pivot = nullptr;
    GameObject* sword = nullptr;
};

TEST_F(SwordTest, SwipeTurnsFromTheTouchDownValuesWithinTheLimits) {
    pointer(500, 500, true);  // touch without movement: pitch -10 (read as 350) kept, no roll
    EXPECT_NEAR(pitchYaw().x, -10.0f, 1e-3f);
    EXPECT_NEAR(pitchYaw().y, 0.0f, 1e-3f);
    pointer(600, 500, true);  // one swipe unit right: +20 yaw
    EXPECT_NEAR(pitchYaw().y, 20.0f, 1e-3f);
    pointer(500, 550, true);  // back in x, half a unit up: pitch decreases by 10
    EXPECT_NEAR(pitchYaw().x, -20.0f, 1e-3f);
    EXPECT_NEAR(pitchYaw().y, 0.0f, 1e-3f);
    // 400 pixels right would be 80 degrees of yaw and is cut to 45. 200 pixels down add 40 degrees
    // to the starting pitch of -10, which gives exactly 30.
    pointer(900, 300, true);  // far right and down: held at the limits
    EXPECT_NEAR(pitchYaw().y, 45.0f, 1e-3f);
    EXPECT_NEAR(pitchYaw().x, 30.0f, 1e-3f);
    // 140 pixels from the touch-down point give 28 degrees. The part of the swipe beyond the limit
    // is not stored, so there is no dead travel on the way back.
    pointer(640, 500, true);  // back within the limit: moves again, from the touch-down values
    EXPECT_NEAR(pitchYaw().y, 28.0f, 1e-3f);
    pointer(640, 500, false);
    pointer(640, 500, true);  // a new touch continues from where the pivot is
    // 100 pixels left of the new touch take 20 degrees off the 28 already there.
    pointer(540, 500, true);
    EXPECT_NEAR(pitchYaw().y, 8.0f, 1e-3f);
    EXPECT_NEAR(pivot->localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(SwordTest, NoInputBeforeTheStartTap) {
    engine.reset();  // a scene whose start tap never came
    // The constructor had already started the game, hence the new engine. pivot and sword still
    // point into the old one, so the object is looked up by name below.
    engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, kSwordScene));
    engine->step(1.0f / 60);
    engine->pointer().pointerEvent(100, 100, true);
    engine->step(1.0f / 60);
    // If input were accepted, this 800 pixel swipe would push the yaw to its 45 degree limit.
    engine->pointer().pointerEvent(900, 100, true);
    engine->step(1.0f / 60);
    EXPECT_NEAR(math::signedDegrees(engine->find("Rig/Pivot")->transform().localEulerAngles().y), 0.0f,
                1e-3f);
}

TEST_F(SwordTest, SwordChasesThePivotAndRollsAlongItsMotion) {
    stepFrames(*engine, 120);  // settles on the tip
    EXPECT_LT(glm::distance(sword->transform().position(), engine->find("Rig/Tip")->transform().position()),
              0.01f);
    engine->find("Rig")->transform().setPosition({0, -2, 0});  // the tip drops: the sword moves straight down
    engine->step(1.0f / 60);
    EXPECT_NEAR(sword->transform().localEulerAngles().z, 270.0f, 1.0f);  // -90, read back as 270
    EXPECT_NEAR(math::signedDegrees(sword->transform().localEulerAngles().x), -10.0f,
                1e-2f);                                        // the pivot's pitch
    // At a top speed of 100 the sword covered at most 1.7 of the 2 units down in one frame. Its
    // motion now mixes down and right, so the roll is checked against a range.
    engine->find("Rig")->transform().setPosition({3, -2, 0});  // to the right: the roll turns toward 0
    stepFrames(*engine, 2);
    const float roll = math::signedDegrees(sword->transform().localEulerAngles().z);
    EXPECT_GT(roll, -60.0f);
    EXPECT_LT(roll, 10.0f);
}

TEST_F(SwordTest, RestingSwordKeepsItsRotationUntilItMovesAgain) {
    stepFrames(*engine, 120);
    const glm::quat before = sword->transform().rotation();
    // Only the pivot turns; Tip stays where it is, so the resting sword has no motion and takes
    // over no new angle.
    pivot->setLocalEulerAngles({-10, 30, 0});
    stepFrames(*engine, 3);
    EXPECT_LT(math::angleBetween(before, sword->transform().rotation()), 1e-3f);
    // Moving the tip sets the sword in motion, and it picks up the yaw of 30 set earlier.
    engine->find("Rig/Tip")->transform().setLocalPosition({0, 1, 1});
    engine->step(1.0f / 60);
    EXPECT_NEAR(math::signedDegrees(sword->transform().localEulerAngles().y), 30.0f, 1e-2f);
}

// Never attached to an object; it serves only as a listener for the static touch event.
class TouchCounter : public Behaviour {
  public:
    int touches = 0;
    void OnTouch() { ++touches; }
};

TEST_F(SwordTest, EveryEnemyVolumeTouchedRaisesOnce) {
    TouchCounter counter;
    SwordFollow::onTouchEnemy.add<&TouchCounter::OnTouch>(&counter);
    stepFrames(*engine, 60);
    for (int i = 0; i < 2; ++i) {
        GameObject& e = engine->createObject("E" + std::to_string(i));
        e.setTag("Enemy");
        // Both volumes sit right on the sword and overlap it during all five frames, yet each may
        // count only once, giving 2.
        e.transform().setPosition(sword->transform().position());
        ShapeDesc box;
        box.size = glm::vec3(0.5f);
        e.addComponent<Collider>(box);
    }
    stepFrames(*engine, 5);
    EXPECT_EQ(counter.touches, 2);
    SwordFollow::onTouchEnemy.remove<&TouchCounter::OnTouch>(&counter);
}

}  // namespace
}  // namespace rb::test
