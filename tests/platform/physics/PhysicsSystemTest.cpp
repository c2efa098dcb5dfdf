#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Records the tag of every volume that begins to touch its object's volume.
class Toucher : public Behaviour {
  public:
    std::vector<std::string> touched;
    bool retagOnTouch = false;

  protected:
    void onTriggerEnter(Collider& other) override {
        touched.push_back(other.gameObject().tag());
        if (retagOnTouch) other.gameObject().setTag("Untagged");
    }
    std::span<const std::string_view> triggerTags() const override { return kAnyTags; }
};

class PhysicsSystemTest : public ::testing::Test {
  protected:
    PhysicsSystemTest() {
        registerPhysicsTypes(types);
        types.add<Toucher>("Toucher");
        engine = makeEngine(types);
    }
    GameObject& volume(const char* name, const char* tag, glm::vec3 at) {
        GameObject& go = engine->createObject(name);
        go.setTag(tag);
        go.transform().setPosition(at);
        ShapeDesc box;
        // Full edge lengths: two such boxes on one axis overlap while their centres are less than
        // 1 apart, so 0.5 touches and 3 does not.
        box.size = glm::vec3(1.0f);
        go.addComponent<Collider>(box);
        return go;
    }
    // Declared before the engine, so it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(PhysicsSystemTest, BothObjectsHearAnEnterOnceWhileTheyTouch) {
    GameObject& sword = volume("Sword", "Sword", {5, 0, 0});
    GameObject& enemy = volume("Enemy", "Enemy", {0, 0, 0});
    auto& s = sword.addComponent<Toucher>();
    auto& e = enemy.addComponent<Toucher>();
    stepFrames(*engine, 3, 0.02f);
    EXPECT_TRUE(s.touched.empty());
    sword.transform().setPosition({0.5f, 0, 0});  // moved by code: the volume follows at the next tick
    stepFrames(*engine, 5, 0.02f);
    EXPECT_EQ(s.touched, std::vector<std::string>{"Enemy"});
    EXPECT_EQ(e.touched, std::vector<std::string>{"Sword"});
}

TEST_F(PhysicsSystemTest, SwitchedOffOrInactiveVolumesTakePartInNoContact) {
    GameObject& a = volume("A", "Player", {0, 0, 0});
    GameObject& b = volume("B", "Enemy", {3, 0, 0});
    auto& t = a.addComponent<Toucher>();
    // Switched off before the move, so no tick sees an enabled volume at the overlapping place.
    b.getComponent<Collider>()->setEnabled(false);
    b.transform().setPosition({0.2f, 0, 0});
    stepFrames(*engine, 3, 0.02f);
    EXPECT_TRUE(t.touched.empty());
    b.getComponent<Collider>()->setEnabled(true);  // back on while overlapping: a new enter
    stepFrames(*engine, 2, 0.02f);
    EXPECT_EQ(t.touched.size(), 1u);
    // Going inactive ends the contact, and coming back while still overlapping starts a second
    // one. The record is not cleared in between, so the count goes from 1 to 2.
    b.setActive(false);
    stepFrames(*engine, 2, 0.02f);
    b.setActive(true);
    stepFrames(*engine, 2, 0.02f);
    EXPECT_EQ(t.touched.size(), 2u);
}

TEST_F(PhysicsSystemTest, TagsChangedAtRunTimeAreSeenByTheNextContact) {
    GameObject& rider = volume("Rider", "Player", {0, 0, 0});
    GameObject& rocket = volume("Rocket", "Enemy", {4, 0, 0});
    auto& t = rider.addComponent<Toucher>();
    // Retagged after the volume was added but before the touch: a tag remembered from creation
    // would show up in the record as "Enemy".
    rocket.setTag("Untagged");
    rocket.transform().setPosition({0.3f, 0, 0});
    stepFrames(*engine, 2, 0.02f);
    EXPECT_EQ(t.touched, std::vector<std::string>{"Untagged"});
}

TEST_F(PhysicsSystemTest, NoPhysicsTicksUnderTimeScaleZero) {
    GameObject& a = volume("A", "Player", {0, 0, 0});
    auto& t = a.addComponent<Toucher>();
    engine->setTimeScale(0.0f);
    // Overlaps A from the start, so a tick in the next ten frames would be recorded. The single
    // enter afterwards shows that the contact was held back, not lost.
    volume("B", "Enemy", {0.2f, 0, 0});
    stepFrames(*engine, 10, 0.02f);
    EXPECT_TRUE(t.touched.empty());
    engine->setTimeScale(1.0f);
    stepFrames(*engine, 2, 0.02f);
    EXPECT_EQ(t.touched.size(), 1u);
}

TEST_F(PhysicsSystemTest, DestroyedVolumesStopReporting) {
    GameObject& a = volume("A", "Player", {0, 0, 0});
    auto& t = a.addComponent<Toucher>();
    GameObject& b = volume("B", "Enemy", {4, 0, 0});
    engine->destroy(b);
    b.transform().setPosition({0, 0, 0});
    stepFrames(*engine, 3, 0.02f);  // the frame's tick may still see it; the object goes at the frame's end
    // Not compared with a fixed number, since a tick before the removal may report the touch; what
    // matters is that the count stops growing.
    const auto seen = t.touched.size();
    stepFrames(*engine, 3, 0.02f);
    EXPECT_EQ(t.touched.size(), seen);
    EXPECT_EQ(engine->physics().world().triggerCount(), 1u);
}

TEST_F(PhysicsSystemTest, DynamicBodiesFallOntoTheGroundAndWriteTheirPoseBack) {
    engine->createObject("Ground").addComponent<GroundPlane>();
    GameObject& piece = engine->createObject("Piece");
    piece.transform().setPosition({0, 5, 0});
    ShapeDesc box;
    box.size = glm::vec3(0.5f);
    auto& body = piece.addComponent<Rigidbody>(box, 2.0f);
    body.addImpulse({2.0f, 0, 0});  // 1 unit/s sideways
    stepFrames(*engine, 30, 0.02f);
    // 30 frames are 0.6 s, and 0.6 squared is 0.36, so the bound is 5 - 1.766. Ticks that
    // integrate velocity first fall slightly further, 9.81 * 0.0004 * 30 * 31 / 2 = 1.825, which
    // is why "less than" holds.
    EXPECT_LT(piece.transform().position().y, 5.0f - 0.5f * 9.81f * 0.36f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 0.05f);
    stepFrames(*engine, 200, 0.02f);
    // Half the box's edge of 0.5: the pose is the centre, which rests that far above the ground.
    EXPECT_NEAR(piece.transform().position().y, 0.25f, 0.05f);

    GameObject& floating = engine->createObject("Floating");
    floating.transform().setPosition({3, 5, 0});
    auto& f = floating.addComponent<Rigidbody>(box, 1.0f);
    f.setUseGravity(false);
    stepFrames(*engine, 20, 0.02f);
    EXPECT_NEAR(floating.transform().position().y, 5.0f, 1e-4f);
}

// A turn set on a body turns its object, in radians per second about world axes, and carries over a
// switch-off as the velocity does.
TEST_F(PhysicsSystemTest, ABodysTurnRotatesItsObjectAndOutlastsASwitchOff) {
    GameObject& piece = engine->createObject("Piece");
    ShapeDesc box;
    box.size = glm::vec3(0.5f);
    auto& body = piece.addComponent<Rigidbody>(box, 1.0f);
    body.setUseGravity(false);
    body.setAngularVelocity({0, glm::half_pi<float>(), 0});  // a quarter turn a second about up
    stepFrames(*engine, 50, 0.02f);
    EXPECT_NEAR(glm::degrees(glm::angle(piece.transform().rotation())), 90.0f, 1.0f);
    body.setEnabled(false);
    EXPECT_NEAR(body.angularVelocity().y, glm::half_pi<float>(), 1e-4f);
    body.setEnabled(true);
    stepFrames(*engine, 50, 0.02f);
    EXPECT_NEAR(glm::degrees(glm::angle(piece.transform().rotation())), 180.0f, 1.0f);
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

// Switches its own volume off on the first touch, as the enemies' zones do.
class OneShotZone : public Behaviour {
  public:
    int heard = 0;

  protected:
    void onTriggerEnter(Collider&) override {
        ++heard;
        gameObject().getComponent<Collider>()->setEnabled(false);
    }
    std::span<const std::string_view> triggerTags() const override { return kAnyTags; }
};

TEST_F(PhysicsSystemTest, BothSidesHearATouchEvenWhenOneSwitchesItselfOff) {
    types.add<OneShotZone>("OneShotZone");
    for (bool zoneFirst : {true, false}) {
        // Destroyed first, so two engines never exist side by side; the assignment alone would
        // build the new one before the old one goes.
        engine.reset();
        engine = makeEngine(types);
        GameObject* zoneObject = nullptr;
        GameObject* riderObject = nullptr;
        // Contacts name the volume added earlier first, so creating the zone before or after the
        // rider covers both orders of delivery, including the one where the zone is already off
        // when the rider's turn comes.
        if (zoneFirst) zoneObject = &volume("Zone", "EnemySlow", {0, 0, 0});
        riderObject = &volume("Rider", "Player", {5, 0, 0});
        if (!zoneFirst) zoneObject = &volume("Zone", "EnemySlow", {0, 0, 0});
        auto& zone = zoneObject->addComponent<OneShotZone>();
        auto& rider = riderObject->addComponent<Toucher>();
        riderObject->transform().setPosition({0.2f, 0, 0});
        stepFrames(*engine, 3, 0.02f);
        EXPECT_EQ(zone.heard, 1) << "zone first: " << zoneFirst;
        EXPECT_EQ(rider.touched, std::vector<std::string>{"EnemySlow"}) << "zone first: " << zoneFirst;
    }
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

// Hears the sword only, as an enemy's body does.
class HearsSword : public Behaviour {
  public:
    int heard = 0;

  protected:
    void onTriggerEnter(Collider& other) override { heard += other.gameObject().compareTag("Sword") ? 1 : 0; }
    std::span<const std::string_view> triggerTags() const override {
        static constexpr std::array<std::string_view, 1> kTags{"Sword"};
        return kTags;
    }
};

// A crowd standing in one spot (a hand-made level can place any number 1 mm apart): no behaviour hears an
// enemy or a sight sphere, so none of their volumes pair with each other; the sword pairs with each body.
TEST_F(PhysicsSystemTest, VolumesPairOnlyWhereABehaviourHearsTheOthersTag) {
    types.add<HearsSword>("HearsSword");
    constexpr int kCrowd = 40;
    std::vector<HearsSword*> bodies;
    std::vector<GameObject*> sights;
    for (int i = 0; i < kCrowd; ++i) {
        const glm::vec3 at(0.001f * static_cast<float>(i), 0, 0);
        bodies.push_back(&volume("Enemy", "Enemy", at).addComponent<HearsSword>());
        sights.push_back(&volume("Fov", "EnemyFov", at));
    }
    const PhysicsWorld& world = engine->physics().world();
    stepFrames(*engine, 3, 0.02f);
    EXPECT_EQ(world.triggerPairCount(), 0u);

    volume("Sword", "Sword", {0.5f, 0, 0});
    stepFrames(*engine, 3, 0.02f);
    EXPECT_EQ(world.triggerPairCount(), static_cast<std::size_t>(kCrowd));
    for (const HearsSword* b : bodies) EXPECT_EQ(b->heard, 1);

    // A tag changed to one that is heard, while the volumes overlap: an enter at the next tick, as a
    // volume switched on there gets.
    sights.front()->setTag("Sword");
    stepFrames(*engine, 2, 0.02f);
    EXPECT_EQ(world.triggerPairCount(), static_cast<std::size_t>(2 * kCrowd));
    for (const HearsSword* b : bodies) EXPECT_EQ(b->heard, 2);
}

}  // namespace
}  // namespace rb::test
