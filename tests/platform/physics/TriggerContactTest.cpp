#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace rb {
namespace {

constexpr float kTick = 0.02f;

struct Named : PhysicsOwner {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
};

ShapeDesc sphere(float radius) {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius;
    return d;
}

ShapeDesc box(glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.size = size;
    d.centre = centre;
    return d;
}

Pose at(glm::vec3 p, glm::quat r = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    return Pose{p, r, glm::vec3(1.0f)};
}

glm::quat turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// "a+b" for each enter, in the order delivered.
std::vector<std::string> names(const std::vector<ContactEnter>& enters) {
    std::vector<std::string> out;
    for (const ContactEnter& e : enters) {
        out.push_back(static_cast<Named*>(e.ownerA)->name + "+" + static_cast<Named*>(e.ownerB)->name);
    }
    return out;
}

class TriggerContacts : public ::testing::Test {
  protected:
    std::vector<std::string> tick() {
        world.step(kTick);
        return names(world.takeEnters());
    }

    PhysicsWorld world;
    Named a{"a"}, b{"b"}, c{"c"};
    using List = std::vector<std::string>;
};

TEST_F(TriggerContacts, EnterOnceWhileTouchingAndAgainAfterSeparating) {
    const VolumeId va = world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    const VolumeId vb = world.addTrigger(b, sphere(0.5f), at({3, 0, 0}));
    EXPECT_EQ(tick(), List{});

    world.setTriggerPose(vb, at({0.9f, 0, 0}));
    world.step(kTick);
    const std::vector<ContactEnter> enters = world.takeEnters();
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0].ownerA, &a);
    EXPECT_EQ(enters[0].ownerB, &b);
    EXPECT_EQ(enters[0].volumeA, va);
    EXPECT_EQ(enters[0].volumeB, vb);

    // Still touching, also while moving inside the overlap: nothing new.
    EXPECT_EQ(tick(), List{});
    world.setTriggerPose(vb, at({0.2f, 0.3f, 0}));
    EXPECT_EQ(tick(), List{});

    world.setTriggerPose(vb, at({1.2f, 0, 0}));
    EXPECT_EQ(tick(), List{});
    world.setTriggerPose(vb, at({0.95f, 0, 0}));
    EXPECT_EQ(tick(), List{"a+b"});
}

TEST_F(TriggerContacts, EveryPairOnceInTheOrderTheVolumesWereAdded) {
    // Added c, a, b: pairs come out by that order whatever the slots or positions.
    world.addTrigger(c, box({1, 1, 1}), at({0.5f, 0, 0}));
    world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    world.addTrigger(b, sphere(0.5f), at({0.6f, 0.2f, 0}));
    EXPECT_EQ(tick(), (List{"c+a", "c+b", "a+b"}));
    EXPECT_EQ(tick(), List{});
}

TEST_F(TriggerContacts, EntersOfSeveralTicksQueueUntilTaken) {
    world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    const VolumeId vb = world.addTrigger(b, sphere(0.5f), at({0.5f, 0, 0}));
    world.addTrigger(c, sphere(0.5f), at({5, 0, 0}));
    world.step(kTick);
    world.setTriggerPose(vb, at({4.5f, 0, 0}));
    world.step(kTick);
    EXPECT_EQ(names(world.takeEnters()), (List{"a+b", "b+c"}));
}

TEST_F(TriggerContacts, SwitchedOffVolumeTakesPartInNoContact) {
    const VolumeId va = world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    world.addTrigger(b, sphere(0.5f), at({0.5f, 0, 0}));
    world.setTriggerEnabled(va, false);
    EXPECT_EQ(tick(), List{});
    EXPECT_FALSE(world.isLive(va));

    // Moved while off, switched back on: the contact is judged where it is now.
    world.setTriggerPose(va, at({0.4f, 0, 0}));
    world.setTriggerEnabled(va, true);
    EXPECT_EQ(tick(), List{"a+b"});
    EXPECT_EQ(tick(), List{});

    // Off and on again between two ticks ends the contact: it enters anew.
    world.setTriggerEnabled(va, false);
    world.setTriggerEnabled(va, true);
    EXPECT_EQ(tick(), List{"a+b"});
}

TEST_F(TriggerContacts, SwitchingOffAfterTheTickDropsItsPendingEnters) {
    const VolumeId va = world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    world.addTrigger(b, sphere(0.5f), at({0.5f, 0, 0}));
    world.addTrigger(c, sphere(0.5f), at({-0.6f, 0, 0}));
    world.step(kTick);
    world.setTriggerEnabled(va, false);
    EXPECT_EQ(names(world.takeEnters()), List{});
}

TEST_F(TriggerContacts, RemovedVolumeNeverReports) {
    world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    const VolumeId vb = world.addTrigger(b, sphere(0.5f), at({0.5f, 0, 0}));
    const VolumeId vc = world.addTrigger(c, sphere(0.5f), at({-0.6f, 0, 0}));

    // Removed between the tick and the hand-over.
    world.step(kTick);
    world.removeTrigger(vb);
    EXPECT_EQ(names(world.takeEnters()), List{"a+c"});
    EXPECT_FALSE(world.contains(vb));

    // Removed while others touch it, in the middle of delivering: the caller sees it is gone, the
    // remaining contacts carry on and a newcomer in the freed slot is a different volume.
    Named d{"d"};
    world.setTriggerPose(vc, at({5, 0, 0}));
    EXPECT_EQ(tick(), List{});
    world.setTriggerPose(vc, at({-0.6f, 0, 0}));
    world.step(kTick);
    const std::vector<ContactEnter> enters = world.takeEnters();
    ASSERT_EQ(enters.size(), 1u);
    world.removeTrigger(vc);
    EXPECT_FALSE(world.isLive(enters[0].volumeB));
    const VolumeId vd = world.addTrigger(d, sphere(0.5f), at({-0.6f, 0, 0}));
    EXPECT_NE(vd, vc);
    EXPECT_FALSE(world.contains(vc));
    EXPECT_EQ(tick(), List{"a+d"});
    EXPECT_EQ(world.triggerCount(), 2u);
}

TEST_F(TriggerContacts, TurningAwayEndsTheTouch) {
    // A blade that pivots off a target without moving its origin: the contact must end, so the next
    // swing enters again.
    const VolumeId blade = world.addTrigger(a, box({0.1f, 2, 0.1f}, {0, 1, 0}), at({0, 0, 0}));
    world.addTrigger(b, sphere(0.2f), at({0, 1.5f, 0}));
    EXPECT_EQ(tick(), List{"a+b"});
    world.setTriggerPose(blade, at({0, 0, 0}, turn(90, {0, 0, 1})));
    EXPECT_EQ(tick(), List{});
    world.setTriggerPose(blade, at({0, 0, 0}, turn(5, {0, 0, 1})));
    EXPECT_EQ(tick(), List{"a+b"});
}

TEST_F(TriggerContacts, ScaleChangeResizesTheVolume) {
    const VolumeId va = world.addTrigger(a, sphere(0.5f), at({0, 0, 0}));
    world.addTrigger(b, sphere(0.5f), at({2.2f, 0, 0}));
    EXPECT_EQ(tick(), List{});
    world.setTriggerPose(va, Pose{{0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 3.5f}});
    EXPECT_EQ(tick(), List{"a+b"});
    world.setTriggerPose(va, Pose{{0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1}});
    EXPECT_EQ(tick(), List{});
}

// Each shape with an offset centre, a rotation and (some) scale, probed with a small sphere at points
// that touch only when all three are applied.
struct ShapeCase {
    const char* label;
    ShapeDesc shape;
    Pose pose;
    std::vector<glm::vec3> touching;
    std::vector<glm::vec3> apart;
};

ShapeDesc capsule(float radius, float height, int axis, glm::vec3 centre) {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    d.centre = centre;
    return d;
}

ShapeDesc offsetSphere(float radius, glm::vec3 centre) {
    ShapeDesc d = sphere(radius);
    d.centre = centre;
    return d;
}

std::vector<ShapeCase> shapeCases() {
    return {
        // Long along local x from -1 to 3, turned so local x points up: spans y -1..3 at x = 10.
        {"box",
         box({4, 0.5f, 0.5f}, {1, 0, 0}),
         at({10, 0, 0}, turn(90, {0, 0, 1})),
         {{10, 2.9f, 0}, {10, -0.9f, 0}, {10.2f, 1, 0}},
         {{12.5f, 0, 0}, {10, 3.2f, 0}, {10, -1.2f, 0}, {10.4f, 1, 0}}},
        // Centre (0, 0, 2) turned a quarter about y lands at (2, 0, 0); scale 3 on y makes the radius 1.5.
        {"sphere",
         offsetSphere(0.5f, {0, 0, 2}),
         Pose{{0, 0, 0}, turn(90, {0, 1, 0}), {1, 3, 1}},
         {{2, 1.4f, 0}, {3.4f, 0, 0}, {2, 0, -1.4f}},
         {{0, 0, 2}, {2, 1.6f, 0}, {3.6f, 0, 0}}},
        // Along local x, tip to tip 3, centre (0, 1, 0); a quarter about x moves the centre to (0, 0, 1).
        {"capsule x",
         capsule(0.25f, 3, 0, {0, 1, 0}),
         at({0, 0, 0}, turn(90, {1, 0, 0})),
         {{1.4f, 0, 1}, {-1.4f, 0, 1}, {0, 0.25f, 1}, {0, 0, 1.25f}},
         {{0, 1, 0}, {1.6f, 0, 1}, {0, 0, 1.35f}, {0, 0.35f, 1}}},
        // Along local z; the larger cross scale (2 on x) doubles the radius to 0.5, z keeps the height.
        {"capsule z scaled",
         capsule(0.25f, 2, 2, {0, 0, 0}),
         Pose{{0, 5, 0}, turn(90, {0, 1, 0}), {2, 1, 1}},
         {{0, 5.5f, 0}, {0.95f, 5, 0}, {0, 5, 0.5f}},
         {{0, 5.6f, 0}, {1.1f, 5, 0}, {0, 5, 0.6f}}},
    };
}

class TriggerShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TriggerShapes, TouchFollowsCentreRotationAndScale) {
    const ShapeCase& sc = GetParam();
    PhysicsWorld world;
    Named volume{"volume"}, probe{"probe"};
    world.addTrigger(volume, sc.shape, sc.pose);
    const float probeRadius = 0.05f;
    auto touches = [&](glm::vec3 where) {
        const VolumeId p = world.addTrigger(probe, sphere(probeRadius), at(where));
        world.step(kTick);
        const bool hit = !world.takeEnters().empty();
        world.removeTrigger(p);
        return hit;
    };
    for (glm::vec3 p : sc.touching) {
        EXPECT_TRUE(touches(p)) << sc.label << " at " << p.x << ", " << p.y << ", " << p.z;
    }
    for (glm::vec3 p : sc.apart) {
        EXPECT_FALSE(touches(p)) << sc.label << " at " << p.x << ", " << p.y << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerShapes, ::testing::ValuesIn(shapeCases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& param) {
                             std::string n = param.param.label;
                             for (char& ch : n) {
                                 if (ch == ' ') ch = '_';
                             }
                             return n;
                         });

}  // namespace
}  // namespace rb
