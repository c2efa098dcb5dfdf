#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

constexpr float kDt = 0.05f;

// A walker with an arm and a blade on the arm, animated by tests/fixtures/anim/anim/walker.json:
// Walk moves Arm from z 0 to z 2 and turns it 90 degrees about y over 1 s (looping, scaled by "Speed");
// Attack switches Arm/Blade off at 0.5 s and scales the walker itself; Death fades Arm to (0, -1, 0) over
// 0.5 s.
constexpr const char* kWalkerScene = R"({"name": "T", "objects": [
  {"name": "Walker", "components": [{"type": "Animator", "controller": "walker"}],
   "children": [{"name": "Arm", "children": [{"name": "Blade"}]}]}]})";

class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        registerAnimTypes(types);
        engine = makeEngine(types, fixtureDir() / "anim");
    }
    GameObject& spawn(std::string_view sceneText) {
        SceneLibrary::Built built = engine->scenes().buildSceneFromText("test scene", sceneText);
        EXPECT_EQ(built.error, "");
        EXPECT_EQ(built.roots.size(), 1u);
        return engine->adoptRoot(std::move(built.roots.front()));
    }
    void spawnWalker() {
        walker = &spawn(kWalkerScene);
        animator = walker->getComponent<Animator>();
        arm = walker->findPath("Arm");
        blade = walker->findPath("Arm/Blade");
        ASSERT_NE(animator, nullptr);
    }
    float armZ() const { return arm->transform().localPosition().z; }

    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    GameObject* walker = nullptr;
    Animator* animator = nullptr;
    GameObject* arm = nullptr;
    GameObject* blade = nullptr;
};

TEST_F(AnimatorTest, ClipMovesAndTurnsAChildOverGameTime) {
    spawnWalker();
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setTrigger("Walk");
    stepFrames(*engine, 10, kDt);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_NEAR(armZ(), 1.0f, 1e-4f);
    // Halfway through a 90 degree turn about y: the arm's forward axis points between +Z and +X.
    const glm::vec3 forward = arm->transform().localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
}

struct Rate {
    const char* name;
    float speed;      // the "Speed" parameter
    float timeScale;  // the engine's
    int frames;       // of kDt real seconds
    float armZ;       // expected: 2 × the clip time reached
};

class PlaybackRate : public AnimatorTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(PlaybackRate, ClipTimeIsGameTimeTimesTheSpeedParameter) {
    const Rate& r = GetParam();
    spawnWalker();
    animator->setFloat("Speed", r.speed);
    engine->setTimeScale(r.timeScale);
    animator->setTrigger("Walk");
    stepFrames(*engine, r.frames, kDt);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_NEAR(armZ(), r.armZ, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaybackRate,
                         ::testing::Values(Rate{"Normal", 1.0f, 1.0f, 10, 1.0f},
                                           Rate{"HalfSpeed", 0.5f, 1.0f, 10, 0.5f},
                                           Rate{"SlowMotion", 1.0f, 0.5f, 10, 0.5f},
                                           Rate{"Paused", 1.0f, 0.0f, 10, 0.0f},
                                           Rate{"LoopsAfterTheClipLength", 1.0f, 1.0f, 25, 0.5f}),
                         [](const ::testing::TestParamInfo<Rate>& p) { return std::string(p.param.name); });

TEST_F(AnimatorTest, TriggerWithoutAMatchingTransitionStaysSetUntilOneMatches) {
    spawnWalker();
    animator->setTrigger("Attack");  // no transition from Idle on "Attack"
    stepFrames(*engine, 3, kDt);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->triggerSet("Attack"));

    animator->setTrigger("Walk");
    engine->step(kDt);  // one transition per tick: Idle -> Walk
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_TRUE(animator->triggerSet("Attack"));
    engine->step(kDt);  // the old "Attack" now matches Walk -> Attack and is consumed
    EXPECT_EQ(animator->currentState(), "Attack");
    EXPECT_FALSE(animator->triggerSet("Attack"));
    EXPECT_FALSE(animator->triggerSet("Walk"));
}

TEST_F(AnimatorTest, TransitionFromAnyStateCrossfadesAndNeverRestartsItsOwnTarget) {
    spawnWalker();
    animator->setTrigger("Walk");
    stepFrames(*engine, 10, kDt);  // Arm at z 1
    animator->setTrigger("Death");
    stepFrames(*engine, 5, kDt);  // halfway through the 0.5 s fade from (0, 0, 1) to (0, -1, 0)
    EXPECT_EQ(animator->currentState(), "Death");
    const glm::vec3 p = arm->transform().localPosition();
    EXPECT_NEAR(p.y, -0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 0.5f, 1e-4f);

    animator->setTrigger("Death");  // already dying: Any -> Death does not fire again
    stepFrames(*engine, 10, kDt);
    EXPECT_NEAR(animator->stateTime(), 0.75f, 1e-4f);  // a restart would have left it at 0.5
    EXPECT_TRUE(animator->triggerSet("Death"));
    EXPECT_NEAR(arm->transform().localPosition().y, -1.0f, 1e-5f);
    EXPECT_NEAR(arm->transform().localPosition().z, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, ActiveKeysSwitchAChildOnAndOffAsASteps) {
    spawnWalker();
    blade->setActive(false);
    animator->setTrigger("Walk");
    engine->step(kDt);
    animator->setTrigger("Attack");
    engine->step(kDt);  // Attack at 0.05 s: the first key switches the blade on
    EXPECT_TRUE(blade->activeSelf());
    stepFrames(*engine, 8, kDt);  // 0.45 s: no blend toward the next key
    EXPECT_TRUE(blade->activeSelf());
    stepFrames(*engine, 2, kDt);  // 0.55 s
    EXPECT_FALSE(blade->activeSelf());
    // The animator's own object ("" path) is animated too.
    EXPECT_NEAR(walker->transform().localScale().x, 1.0f + 2.0f * 0.55f, 1e-4f);
}

TEST_F(AnimatorTest, StopPlaybackFreezesThePoseForGood) {
    spawnWalker();
    animator->setTrigger("Walk");
    stepFrames(*engine, 4, kDt);
    animator->stopPlayback();
    const float frozen = armZ();
    animator->setTrigger("Death");
    animator->setEnabled(false);
    animator->setEnabled(true);
    stepFrames(*engine, 10, kDt);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_FLOAT_EQ(armZ(), frozen);
    EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndResumesWhereItStopped) {
    spawnWalker();
    animator->setTrigger("Walk");
    stepFrames(*engine, 4, kDt);  // 0.2 s
    animator->setEnabled(false);
    animator->setTrigger("Attack");
    stepFrames(*engine, 6, kDt);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_NEAR(armZ(), 0.4f, 1e-4f);

    arm->transform().setLocalPosition({7, 7, 7});
    animator->setEnabled(true);  // applyOnEnable: the pose at 0.2 s comes back at once
    EXPECT_NEAR(armZ(), 0.4f, 1e-4f);
    engine->step(kDt);
    EXPECT_EQ(animator->currentState(), "Attack");  // the trigger set while disabled was kept
}

TEST_F(AnimatorTest, FloatParametersStartAtTheirDefaultAndUnknownNamesAreLogged) {
    spawnWalker();
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 1.0f);
    animator->setFloat("Speed", 0.25f);
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 0.25f);
    animator->setFloat("Run", 2.0f);
    animator->setTrigger("Speed");  // a float, not a trigger
    EXPECT_FLOAT_EQ(animator->getFloat("Walk"), 0.0f);
    EXPECT_TRUE(engine->log().contains("no float parameter \"Run\""));
    EXPECT_TRUE(engine->log().contains("no trigger parameter \"Speed\""));
    EXPECT_TRUE(engine->log().contains("no float parameter \"Walk\""));
}

TEST_F(AnimatorTest, MissingChildIsLoggedAndTheOtherTracksStillPlay) {
    GameObject& w = spawn(R"({"name": "T", "objects": [
      {"name": "Walker", "components": [{"type": "Animator", "controller": "walker"}],
       "children": [{"name": "Arm"}]}]})");
    Animator* a = w.getComponent<Animator>();
    EXPECT_TRUE(engine->log().contains("animates \"Arm/Blade\", which is not a child"));
    a->setTrigger("Walk");
    engine->step(kDt);
    a->setTrigger("Attack");
    stepFrames(*engine, 10, kDt);
    EXPECT_EQ(a->currentState(), "Attack");
    EXPECT_GT(w.transform().localScale().x, 1.5f);
}

TEST_F(AnimatorTest, CopiesShareTheControllerAndAnimateTheirOwnChildren) {
    spawnWalker();
    GameObject& copy = engine->instantiate(*walker, {5, 0, 0}, {1, 0, 0, 0});
    Animator* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->controller.get(), animator->controller.get());
    copied->setTrigger("Walk");
    stepFrames(*engine, 10, kDt);
    EXPECT_NEAR(copy.findPath("Arm")->transform().localPosition().z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(armZ(), 0.0f);  // the original was not triggered
}

}  // namespace
}  // namespace rb::test
