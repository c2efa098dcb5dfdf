#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"
#include "enemies/EnemyShield.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "run/StartTutor.h"

namespace rb::test {
namespace {

// Every enemy of the Melee scene stands at (x, 1, 10) facing -Z, in lanes 20 apart: Striker x 0, Walker
// 20, Ten 40, TenZero 60, Shield 80. Swordsmen: range zone at z 3, slow zone at z 5. Shield bearer: slow
// zone at z 2.5, range zone at z 5.
glm::vec3 bodyPos(EnemyScene& s, const std::string& enemy) {
    return s.at(enemy + "/Body").transform().position();
}

TEST(EnemySword, StrikesOnTheSpotWithoutWalking) {
    EnemyScene s("Melee");
    s.tap("Rider", {0, 1, 3});
    s.seconds(2.0f);
    EXPECT_EQ(bodyPos(s, "Striker"), glm::vec3(0, 1, 10));
    EXPECT_EQ(s.get<Animator>("Striker/Body").currentState(), "Attack");
}

TEST(EnemySword, WalksAgainstItsForwardAxisFor1033msAndSetsNoAttack) {
    EnemyScene s("Melee");
    s.touch("Rider", {20, 1, 3});
    // Steps at elapsed 0, 0.02, ..., 1.02: 52 steps of 2 units/s x 0.02 s, the first in the contact's tick.
    s.seconds(0.5f);
    // A paused game halts the walk.
    s.engine->setTimeScale(0.0f);
    const glm::vec3 paused = bodyPos(s, "Walker");
    s.frame(20);
    EXPECT_LT(glm::distance(bodyPos(s, "Walker"), paused), 1e-4f);
    s.engine->setTimeScale(1.0f);
    s.seconds(2.0f);
    const glm::vec3 moved = bodyPos(s, "Walker") - glm::vec3(20, 1, 10);
    // The body faces -Z, so walking against its forward axis goes to +Z.
    EXPECT_NEAR(moved.z, 52 * 2 * EnemyScene::kDt, 1e-3f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    auto& animator = s.get<Animator>("Walker/Body");
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_FALSE(animator.triggerSet("Walk"));  // set once
    EXPECT_FALSE(animator.triggerSet("Attack"));
}

TEST(EnemySwordTen, TapStartsTheWalkAndTheRangeZoneASecondOne) {
    EnemyScene s("Melee");
    const std::size_t listeners = StartTutor::onClick.size();
    ASSERT_EQ(listeners, 2u);  // Ten and TenZero subscribed on their first frame
    s.get<StartTutor>("Start").OnPointerDown({});
    // Each handler removed itself during the raise, and both still ran.
    EXPECT_EQ(StartTutor::onClick.size(), 0u);
    s.seconds(1.0f);
    // Steps while the elapsed time is at most 0.5 (25 or 26 of them, as the frame times add up) along the
    // forward axis (-Z), then "Attack".
    const float oneWalk = 25.5f * 2 * EnemyScene::kDt;
    EXPECT_NEAR(bodyPos(s, "Ten").z, 10.0f - oneWalk, 0.021f);
    EXPECT_EQ(s.get<Animator>("Ten/Body").currentState(), "Attack");

    // The rider reaches the range zone (it stays at z 3 while the swordsman walks): a second walk.
    s.tap("Rider", {40, 1, 3});
    s.seconds(1.0f);
    EXPECT_NEAR(bodyPos(s, "Ten").z, 10.0f - 2 * oneWalk, 0.041f);
    EXPECT_TRUE(s.get<Animator>("Ten/Body").triggerSet("Walk"));  // no Attack -> Walk in the test controller
}

TEST(EnemySwordTen, ZeroWalkDurationStepsOnceThenStrikes) {
    EnemyScene s("Melee");
    s.get<StartTutor>("Start").OnPointerDown({});
    s.frame();
    EXPECT_NEAR(bodyPos(s, "TenZero").z, 10.0f - 2 * EnemyScene::kDt, 1e-5f);
    s.frame(10);
    EXPECT_NEAR(bodyPos(s, "TenZero").z, 10.0f - 2 * EnemyScene::kDt, 1e-5f);
    EXPECT_EQ(s.get<Animator>("TenZero/Body").currentState(), "Attack");
}

TEST(EnemySwordTen, RemovedBeforeTheTapLeavesNoHandlerBehind) {
    EnemyScene s("Melee");
    s.engine->destroy(s.at("Ten"));
    s.frame();
    EXPECT_EQ(StartTutor::onClick.size(), 1u);
    s.get<StartTutor>("Start").OnPointerDown({});  // reaches TenZero only; a stale handler would crash
    EXPECT_EQ(StartTutor::onClick.size(), 0u);
    s.frame(60);
    EXPECT_EQ(s.get<Animator>("TenZero/Body").currentState(), "Attack");
}

TEST(EnemyShield, EachHitLowersTheCountAndTheLastOneKills) {
    EnemyScene s("Melee");
    auto& label = s.get<Text>("Shield/Body/Count");
    auto& shield = s.get<EnemyShield>("Shield/Body");
    auto& hitFx = s.get<ParticleEffect>("Shield/Body/ShieldFx");
    EXPECT_EQ(label.text(), "3");
    const char* shown[] = {"2", "1", "0"};
    for (int hit = 0; hit < 3; ++hit) {
        // Checked in the frame of the hit: after the last one the pieces replace the body on the next.
        s.touch("Sword", {80, 1, 10});
        EXPECT_EQ(label.text(), shown[hit]);
        EXPECT_EQ(hitFx.particles().size(), static_cast<std::size_t>(4 * (hit + 1)));  // a burst per hit
        EXPECT_EQ(shield.isDead(), hit == 2);
        if (hit == 2) {
            EXPECT_EQ(shield.shieldXPCount(), 0);
        }
        s.touch("Sword", {0, -50, 0});
    }
    EXPECT_EQ(s.raised("Enemy.onDeath"), 1);
}

TEST(EnemyShield, SlowZoneWalksSlowlyAndTheRangeZoneSpeedsUpAndStrikes) {
    EnemyScene s("Melee");
    auto& animator = s.get<Animator>("Shield/Body");
    auto& shield = s.get<EnemyShield>("Shield/Body");
    s.tap("Rider", {80, 1, 2.5f});
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 0.4f);
    EXPECT_EQ(animator.currentState(), "Walk");
    float z = bodyPos(s, "Shield").z;
    s.frame(10);
    EXPECT_NEAR(z - bodyPos(s, "Shield").z, 10 * 0.5f * EnemyScene::kDt, 1e-4f);  // forward is -Z

    s.tap("Rider", {80, 1, 5});
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 1.0f);
    EXPECT_FLOAT_EQ(shield.currentWalkSpeed(), 2.0f);
    EXPECT_EQ(animator.currentState(), "Attack");
    z = bodyPos(s, "Shield").z;
    s.frame(10);
    EXPECT_NEAR(z - bodyPos(s, "Shield").z, 10 * 2.0f * EnemyScene::kDt, 1e-4f);  // the walk goes on
    s.seconds(2.0f);
    z = bodyPos(s, "Shield").z;
    s.frame(10);
    EXPECT_EQ(bodyPos(s, "Shield").z, z);  // and ends 1.1 s after it began
}

}  // namespace
}  // namespace rb::test
