#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyFixture.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/slicer/Sliceable.h"

namespace rb::test {
namespace {

// The swordsman "Striker" stands at (0, 1, 10) facing -Z; the rider comes from -Z through its
// field-of-view zone (z 1.5), range zone (z 3) and slow zone (z 5).
constexpr glm::vec3 kStrikerBody{0, 1, 10};
constexpr glm::vec3 kStrikerRange{0, 1, 3};
constexpr glm::vec3 kStrikerSlow{0, 1, 5};

// What the world looks like while Enemy.onDeath is being raised.
struct DeathProbe {
    EnemyScene* scene = nullptr;
    int calls = 0;
    bool frozen = false;
    bool bodyOff = false;
    std::size_t particles = 0;
    bool cutPending = false;

    void OnDeath() {
        ++calls;
        frozen = scene->get<Animator>("Striker/Body").playbackStopped() &&
                 !scene->get<Animator>("Striker/Body").enabled();
        bodyOff = !scene->get<Collider>("Striker/Body").enabled();
        particles = scene->get<ParticleEffect>("Striker/DeathFx").particles().size();
        cutPending = scene->get<Sliceable>("Striker/Body").cutPending();
    }
};

TEST(EnemyDeath, FreezesRemovesZonesRaisesOnceThenPlaysTheEffectAndIsCut) {
    EnemyScene s("Melee");
    DeathProbe probe{&s};
    Enemy::onDeath.add<&DeathProbe::OnDeath>(&probe);

    s.touch("Sword", kStrikerBody);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.frozen);
    EXPECT_TRUE(probe.bodyOff);
    EXPECT_EQ(probe.particles, 0u);  // the effect plays after the event
    EXPECT_FALSE(probe.cutPending);  // and the cut comes last
    EXPECT_GT(s.get<ParticleEffect>("Striker/DeathFx").particles().size(), 0u);
    EXPECT_TRUE(s.get<Sliceable>("Striker/Body").cutPending());
    EXPECT_TRUE(s.get<Enemy>("Striker/Body").isDead());
    // The zones went at the end of that frame, fired or not.
    for (const char* zone : {"Striker/Range", "Striker/Slow", "Striker/Fov"})
        EXPECT_EQ(s.engine->find(zone), nullptr);

    // The body is replaced by its pieces; the death effect outlives it.
    ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty(); }));
    s.frame();
    EXPECT_EQ(s.engine->find("Striker/Body"), nullptr);
    EXPECT_NE(s.engine->find("Striker/DeathFx"), nullptr);
    EXPECT_EQ(s.raised("Enemy.onDeath"), 1);
    Enemy::onDeath.remove<&DeathProbe::OnDeath>(&probe);
}

TEST(EnemyDeath, VolumeLeftOnAfterDeathDoesNotKillAgain) {
    EnemyScene s("Melee");
    // A second volume on the enemy's object: the death sequence turns off only the first.
    ShapeDesc box;
    box.size = glm::vec3(1.0f);
    s.at("Striker/Body").addComponent<Collider>(box);
    s.tap("Sword", kStrikerBody);
    s.tap("Sword", kStrikerBody);
    EXPECT_EQ(s.raised("Enemy.onDeath"), 1);
}

TEST(EnemyZones, RangeZoneFiresOnceAndTurnsItselfOff) {
    EnemyScene s("Melee");
    s.tap("Rider", kStrikerRange);
    s.tap("Rider", kStrikerRange);
    EXPECT_EQ(s.raised("EnemyRange.onPlayerEnter"), 1);
    EXPECT_FALSE(s.get<Collider>("Striker/Range").enabled());
    auto& animator = s.get<Animator>("Striker/Body");
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_FALSE(animator.triggerSet("Attack"));  // set once (a second one would wait unconsumed)
}

TEST(EnemyZones, EnemyKilledBeforeTheRiderArrivesNeverAttacks) {
    EnemyScene s("Melee");
    s.tap("Sword", kStrikerBody);
    EXPECT_EQ(s.engine->find("Striker/Range"), nullptr);
    s.tap("Rider", kStrikerRange);
    EXPECT_EQ(s.raised("EnemyRange.onPlayerEnter"), 0);
}

TEST(EnemyZones, ZonesReactToThePlayerTagOnly) {
    EnemyScene s("Melee");
    GameObject& other = s.engine->createObject("Other");
    other.setTag("Sword");  // a blade crossing a zone neither fires nor switches it off
    ShapeDesc ball;
    ball.kind = ShapeKind::Sphere;
    ball.radius = 0.3f;
    other.addComponent<Collider>(ball);
    for (glm::vec3 zone : {kStrikerRange, kStrikerSlow, glm::vec3(0, 1, 1.5f)}) s.tap("Other", zone);
    EXPECT_EQ(s.raised("EnemyRange.onPlayerEnter"), 0);
    EXPECT_EQ(s.raised("EnemySlow.onPlayerEnter"), 0);
    for (const char* zone : {"Striker/Range", "Striker/Slow", "Striker/Fov"})
        EXPECT_TRUE(s.get<Collider>(zone).enabled()) << zone;
    s.tap("Rider", glm::vec3(0, 1, 1.5f));
    EXPECT_FALSE(s.get<Collider>("Striker/Fov").enabled());
}

TEST(EnemyDeath, OnlyABladeKills) {
    EnemyScene s("Melee");
    GameObject& other = s.engine->createObject("Other");
    ShapeDesc ball;
    ball.kind = ShapeKind::Sphere;
    ball.radius = 0.3f;
    other.addComponent<Collider>(ball);
    for (const char* tag : {"Player", "Key", "Enemy", "Untagged", "sword"}) {
        other.setTag(tag);
        s.tap("Other", kStrikerBody);
        EXPECT_FALSE(s.get<Enemy>("Striker/Body").isDead()) << tag;
    }
    other.setTag("Sword");
    // The cut replaces the body with pieces at the start of the next frame: look in the frame of the kill.
    s.touch("Other", kStrikerBody);
    EXPECT_TRUE(s.get<Enemy>("Striker/Body").isDead());
}

TEST(EnemyZones, SlowZoneSlowsTheAnimationUntilDeath) {
    EnemyScene s("Melee");
    auto& animator = s.get<Animator>("Striker/Body");
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 1.0f);
    s.tap("Rider", kStrikerSlow);
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 0.4f);
    s.tap("Rider", kStrikerRange);  // a swordsman's range reaction leaves it alone
    s.seconds(1.0f);
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 0.4f);
}

TEST(EnemyZones, EnemyWithoutSlowOrFovZoneSkipsThemAndStillDies) {
    EnemyScene s("Melee");
    // "Bare" names no slow or field-of-view zone: its Slow object is nobody's.
    s.tap("Rider", {100, 1, 5});
    EXPECT_EQ(s.raised("EnemySlow.onPlayerEnter"), 1);
    EXPECT_FLOAT_EQ(s.get<Animator>("Bare/Body").getFloat("Speed"), 1.0f);
    s.tap("Sword", {100, 1, 10});
    EXPECT_EQ(s.raised("Enemy.onDeath"), 1);
    EXPECT_EQ(s.engine->find("Bare/Range"), nullptr);
    EXPECT_NE(s.engine->find("Bare/Slow"), nullptr);
    EXPECT_NE(s.engine->find("Bare/Fov"), nullptr);
}

TEST(EnemyScenes, MissingRequiredReferencesFailTheLoad) {
    auto engine = makeEngine(gameTypes(), fixtureDir() / "enemies");
    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {R"("_animator": "E", "_deathEffect": "E")", "_range: missing required reference"},
        {R"("_range": "Z", "_deathEffect": "E")", "_animator: missing required reference"},
        {R"("_range": "Z", "_animator": "E")", "_deathEffect: missing required reference"},
    };
    for (const Case& c : cases) {
        const std::string scene = R"({"name": "t", "objects": [
          {"name": "Z", "components": [{"type": "Collider"}, {"type": "EnemyRange"}]},
          {"name": "E", "components": [{"type": "Collider"}, {"type": "MeshRenderer", "mesh": "cube"},
             {"type": "Sliceable", "target": "E"}, {"type": "Animator", "controller": "enemy_test"},
             {"type": "ParticleEffect"}, {"type": "EnemySword", )" +
                                  std::string(c.fields) + "}]}]}";
        const auto built = engine->scenes().buildSceneFromText("t", scene);
        EXPECT_NE(built.error.find(c.error), std::string::npos) << built.error;
    }
    // The layout an enemy relies on: its Sliceable and body volume on its own object.
    const auto noSlicer = engine->scenes().buildSceneFromText("t", R"({"name": "t", "objects": [
          {"name": "Z", "components": [{"type": "Collider"}, {"type": "EnemyRange"}]},
          {"name": "E", "components": [{"type": "Collider"}, {"type": "Animator", "controller": "enemy_test"},
             {"type": "ParticleEffect"},
             {"type": "EnemySword", "_range": "Z", "_animator": "E", "_deathEffect": "E"}]}]})");
    EXPECT_NE(noSlicer.error.find("Sliceable"), std::string::npos) << noSlicer.error;
    const auto zoneWithoutVolume = engine->scenes().buildSceneFromText(
        "t", R"({"name": "t", "objects": [{"name": "Z", "components": [{"type": "EnemySlow"}]}]})");
    EXPECT_NE(zoneWithoutVolume.error.find("trigger volume"), std::string::npos) << zoneWithoutVolume.error;
}

}  // namespace
}  // namespace rb::test
