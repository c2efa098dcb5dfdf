#include <algorithm>

#include <gtest/gtest.h>

#include "enemies/BazookaBullet.h"
#include "enemies/Bullet.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyFixture.h"
#include "enemies/Shuriken.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"

namespace rb::test {
namespace {

// The Ranged scene: Gunman at x 0, Bazooka at x 20, Thrower at x 40, each at (x, 1, 10) facing -Z with its
// spawn point at (x, 1.2, 9); range zone at z 3, slow zone at z 5. A wall tagged "Enemy" stands behind the
// thrower at z 14. Projectiles start "Enemy"-tagged, 0.15 (bullet, rocket) or 0.2 (shuriken) in radius.

GameObject& onlyOne(const std::vector<GameObject*>& list) {
    EXPECT_EQ(list.size(), 1u);
    return *list.front();
}

TEST(EnemyPistol, FiresOneBulletPerRunThatFliesAtTheRiderAndSlowsInTheSlowZone) {
    EnemyScene s("Ranged");
    s.tap("Rider", {0, 1, 3});
    s.tap("Rider", {0, 1, 3});  // the zone is off: no second shot
    GameObject& bullet = onlyOne(s.rootsWith<Bullet>());
    EXPECT_EQ(bullet.tag(), "Enemy");
    EXPECT_TRUE(bullet.activeSelf());
    const glm::vec3 before = bullet.transform().position();
    EXPECT_NEAR(before.x, 0.0f, 1e-4f);
    EXPECT_NEAR(before.y, 1.2f, 1e-4f);
    s.frame(10);
    EXPECT_NEAR(before.z - bullet.transform().position().z, 10 * 5 * EnemyScene::kDt, 1e-4f);

    s.tap("Rider", {0, 1, 5});  // the slow zone the bullet template names
    EXPECT_FLOAT_EQ(bullet.getComponent<Bullet>()->currentSpeed(), 1.0f);
    EXPECT_EQ(s.rootsWith<Bullet>().size(), 1u);
    EXPECT_FALSE(s.get<Animator>("Gunman/Body").triggerSet("Attack"));
    EXPECT_EQ(s.raised("Enemy.onShoot"), 0);
}

TEST(Bullet, TwoBladeContactsMakeOneCut) {
    EnemyScene s("Ranged");
    s.tap("Rider", {0, 1, 3});
    Ref<GameObject> bullet = &onlyOne(s.rootsWith<Bullet>());
    const glm::vec3 at = bullet->transform().position();
    s.touch("Sword", at);
    // Its pieces come on a later frame; until then it stands where it was cut, its volume off.
    EXPECT_TRUE(bullet->getComponent<Bullet>()->isSliced());
    EXPECT_FALSE(bullet->getComponent<Collider>()->enabled());
    EXPECT_EQ(bullet->transform().position(), at);
    s.touch("Sword", {0, -50, 0});
    s.touch("Sword", at);
    EXPECT_EQ(s.raised("Bullet.onDead"), 1);
    ASSERT_TRUE(s.stepUntil([&] { return !bullet; }));
    EXPECT_EQ(s.pieces().size(), 2u);
}

// A cut bullet's sparks fly from where it was cut and outlive it (its pieces replace it), then go.
TEST(Bullet, ItsSparksFlyFromWhereItWasCutAndOutliveIt) {
    EnemyScene s("Ranged");
    s.tap("Rider", {0, 1, 3});
    Ref<GameObject> bullet = &onlyOne(s.rootsWith<Bullet>());
    const glm::vec3 at = bullet->transform().position();
    EXPECT_EQ(s.engine->find("Sparks"), nullptr);  // a child of the bullet until the cut
    s.touch("Sword", at);
    Ref<GameObject> sparks = s.engine->find("Sparks");
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->parent(), nullptr);
    const auto& flying = sparks->getComponent<ParticleEffect>()->particles();
    ASSERT_EQ(flying.size(), 12u);
    EXPECT_LT(glm::distance(flying.front().position, at), 0.2f);
    ASSERT_TRUE(s.stepUntil([&] { return !bullet; }));
    EXPECT_TRUE(sparks);
    s.seconds(0.35f);
    EXPECT_FALSE(sparks);
}

TEST(EnemyBazooka, DeathAfterTheSecondRocketEndsTheSalvo) {
    EnemyScene s("Ranged");
    s.touch("Rider", {20, 1, 3});
    EXPECT_EQ(s.get<Animator>("Bazooka/Body").currentState(), "Attack");
    s.frame(11);  // 0.24 s: the first rocket waits 0.25 s
    EXPECT_EQ(s.raised("Enemy.onShoot"), 0);
    s.frame(2);
    EXPECT_EQ(s.raised("Enemy.onShoot"), 1);
    EXPECT_EQ(s.rootsWith<BazookaBullet>().size(), 1u);
    s.seconds(0.52f);  // 0.5 s after the first rocket's frame
    EXPECT_EQ(s.raised("Enemy.onShoot"), 2);
    s.tap("Sword", {20, 1, 10});
    s.seconds(3.0f);
    EXPECT_EQ(s.raised("Enemy.onShoot"), 2);
    EXPECT_EQ(s.rootsWith<BazookaBullet>().size(), 2u);
}

TEST(BazookaBullet, FollowsItsBallisticPath) {
    EnemyScene s("Ranged");
    GameObject& rocket =
        s.engine->instantiate(s.at("Bazooka/RocketTemplate"), {5, 30, 0}, glm::quat(1, 0, 0, 0));
    rocket.setActive(true);
    struct Point {
        int frames;
        float ahead;
        float lower;
    };
    // Launched flat, gravity (0, -10, 0), fly speed 10, divisor 1: d*10*t + g*t*t/2.5.
    for (Point p : {Point{50, 10.0f, 4.0f}, Point{50, 20.0f, 16.0f}}) {
        s.frame(p.frames);
        const glm::vec3 at = rocket.transform().position();
        EXPECT_NEAR(at.z, p.ahead, 1e-3f);
        EXPECT_NEAR(30.0f - at.y, p.lower, 1e-3f);
        EXPECT_NEAR(at.x, 5.0f, 1e-5f);
    }
    s.seconds(3.5f);  // removed 5 s after it was enabled
    EXPECT_TRUE(s.rootsWith<BazookaBullet>().empty());
}

TEST(BazookaBullet, CutRocketTurnsHarmlessKeepsFlyingAndIsReplaced) {
    EnemyScene s("Ranged");
    Ref<GameObject> rocket =
        &s.engine->instantiate(s.at("Bazooka/RocketTemplate"), {5, 30, 0}, glm::quat(1, 0, 0, 0));
    rocket->setActive(true);
    s.frame(5);
    const glm::vec3 at = rocket->transform().position();
    s.touch("Sword", at);
    EXPECT_EQ(rocket->tag(), "Untagged");
    EXPECT_TRUE(rocket->getComponent<Collider>()->enabled());  // a rocket's volume stays on
    EXPECT_GT(rocket->transform().position().z, at.z);         // and it flies on after the cut
    EXPECT_EQ(s.raised("BazookaBullet.onDead"), 1);
    ASSERT_TRUE(s.stepUntil([&] { return !rocket; }));
    EXPECT_EQ(s.pieces().size(), 2u);
}

TEST(Shuriken, KnockedBackItKillsTheThrowerAlongItsOwnPlaneAndDiesOnTheWall) {
    EnemyScene s("Ranged");
    s.tap("Rider", {40, 1, 3});
    s.at("Sword").transform().setPosition({40, 1.2f, 6});
    ASSERT_TRUE(s.stepUntil([&] { return !s.rootsWith<Shuriken>().empty(); }, 30));
    GameObject& thrown = onlyOne(s.rootsWith<Shuriken>());
    auto& shuriken = *thrown.getComponent<Shuriken>();
    EXPECT_EQ(thrown.tag(), "Enemy");
    ASSERT_TRUE(s.stepUntil([&] { return shuriken.isReflected(); }, 60));
    EXPECT_EQ(thrown.tag(), "Sword");
    EXPECT_FLOAT_EQ(shuriken.currentMoveSpeed(), 12.0f);
    EXPECT_NEAR(shuriken.flightDirection().z, 1.0f, 1e-5f);
    // The blade again: nothing changes.
    s.tap("Sword", thrown.transform().position());
    EXPECT_NEAR(shuriken.flightDirection().z, 1.0f, 1e-5f);

    ASSERT_TRUE(s.stepUntil([&] { return s.get<Enemy>("Thrower/Body").isDead(); }, 60));
    // The cut follows the shuriken's plane: horizontal at y 1.2 through the unit cube body (0.5 .. 1.5).
    ASSERT_TRUE(s.stepUntil([&] { return s.pieces().size() == 2; }));
    std::vector<double> volumes;
    for (GameObject* p : s.pieces()) volumes.push_back(EnemyScene::volumeOf(*p));
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], 0.3, 1e-3);
    EXPECT_NEAR(volumes[1], 0.7, 1e-3);
    ASSERT_TRUE(s.stepUntil([&] { return s.rootsWith<Shuriken>().empty(); }, 60));  // the wall at z 14
}

TEST(Shuriken, OnlyAKnockedBackShurikenDiesOnAnEnemyVolumeAndItKnocksBackAnother) {
    EnemyScene s("Ranged");
    const GameObject& original = s.at("Thrower/ShurikenTemplate");
    GameObject& through = s.engine->instantiate(original, {40, 1.2f, 14.8f}, math::lookRotation({0, 0, -1}));
    through.setActive(true);
    s.frame(8);  // crosses the wall tagged "Enemy" unharmed
    EXPECT_LT(through.transform().position().z, 13.6f);
    EXPECT_EQ(s.rootsWith<Shuriken>().size(), 1u);

    // In the empty lane x 60: one knocked back toward another still flying at the rider.
    GameObject& a = s.engine->instantiate(original, {60, 1.2f, 0}, math::lookRotation({0, 0, 1}));
    GameObject& b = s.engine->instantiate(original, {60, 1.2f, -4}, math::lookRotation({0, 0, 1}));
    a.setActive(true);
    b.setActive(true);
    s.tap("Sword", a.transform().position());
    ASSERT_TRUE(a.getComponent<Shuriken>()->isReflected());
    auto& second = *b.getComponent<Shuriken>();
    ASSERT_TRUE(s.stepUntil([&] { return second.isReflected(); }, 30));
    EXPECT_EQ(b.tag(), "Sword");
    EXPECT_NEAR(second.flightDirection().z, -1.0f, 1e-5f);
    s.frame();
    // The knocked-back one touched a shuriken still tagged "Enemy" and is gone.
    EXPECT_EQ(s.rootsWith<Shuriken>().size(), 2u);
}

}  // namespace
}  // namespace rb::test
