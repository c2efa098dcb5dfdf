#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"
#include "run/ComboSystem.h"
#include "run/SlowEffect.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// The Melee enemy fixture plus a combo counter and a slow motion of 1 s of game time at half speed.
// Frames are 0.02 s of real time, so 0.01 s of game time while slowed: the effect lasts 100 of them.
class SlowTest : public ::testing::Test {
  protected:
    void make(bool playAfterKillEnemy) {
        scene = std::make_unique<EnemyScene>("Melee");
        ASSERT_TRUE(addSceneText(*scene->engine, std::string(R"({"name": "t", "objects": [
            {"name": "Combo", "components": [{"type": "ComboSystem", "_maxSecondsBetweenKills": 1.5}]},
            {"name": "Slow", "components": [{"type": "SlowEffect", "_duration": 1, "_slowTime": 0.5,
                                             "_playAfterKillEnemy": )") +
                                                     (playAfterKillEnemy ? "true" : "false") + "}]}]}"));
        scene->frame();
        slow = &scene->get<SlowEffect>("Slow");
    }
    float scale() const { return scene->engine->timeScale(); }
    // The blade through the body of the swordsman in lane x (Striker 0, Walker 20, Bare 100).
    void killInLane(float x) { scene->tap("Sword", {x, 1, 10}); }

    std::unique_ptr<EnemyScene> scene;
    SlowEffect* slow = nullptr;
};

TEST_F(SlowTest, PlaySlowsTimeForItsDurationInGameTime) {
    make(false);
    slow->Play();
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    scene->frame(99);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    scene->frame(2);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(slow->isSlowing());
}

TEST_F(SlowTest, AKillDuringSlowMotionRestartsTheWait) {
    make(true);
    slow->Play();
    scene->frame(50);
    killInLane(0);     // a real death: Enemy.onDeath reaches the effect
    scene->frame(80);  // 1.3 s after Play, 0.8 s after the kill
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    scene->frame(25);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(SlowTest, WithoutPlayAfterKillOnlyTheThirdKillOfACombo) {
    make(false);
    killInLane(0);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    killInLane(20);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    killInLane(100);
    EXPECT_EQ(scene->raised("ComboSystem.onStartCombo"), 1);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(SlowTest, DisabledOrUnloadedMidEffectRestoresNormalSpeed) {
    make(false);
    slow->Play();
    scene->frame(10);
    slow->setEnabled(false);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    slow->setEnabled(true);
    slow->Play();
    scene->frame(10);
    ASSERT_FALSE(scene->engine->loadSceneNow("Slicing"));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(SlowEffect::singleton.get(), nullptr);
}

TEST_F(SlowTest, TheFirstInstanceStaysTheSingleton) {
    make(false);
    ASSERT_TRUE(addSceneText(*scene->engine, R"({"name": "t", "objects": [
        {"name": "Slow2", "components": [{"type": "SlowEffect"}]}]})"));
    EXPECT_EQ(SlowEffect::singleton.get(), slow);
}

}  // namespace
}  // namespace rb::test
