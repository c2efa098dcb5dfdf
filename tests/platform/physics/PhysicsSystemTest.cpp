/*
 * Runs a whole engine frame by frame and checks what game objects notice of physics: trigger
 * touches reach the behaviours on both objects, and a dynamic body's pose comes back to its
 * transform. The fixture registers the component types and then builds an engine from them;
 * volume() places tagged unit boxes, and a listening behaviour is added to those whose touches
 * matter. A test then moves objects or flips switches, steps frames of 0.02 s and reads what was
 * recorded, since contacts are judged in the physics ticks.
 */
#include <gtest/gtest.h>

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
        // The tag is copied as it is at the touch, so a later setTag leaves the record alone.
        touched.push_back(other.gameObject().tag());
        if (retagOnTouch) other.gameObject().setTag("Untagged");
    }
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
