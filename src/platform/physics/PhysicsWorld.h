#pragma once

#include <memory>
#include <vector>

#include "platform/physics/PhysicsOwner.h"
#include "platform/physics/PhysicsTypes.h"

namespace rb {

class BulletWorld;

// The physics of one engine: trigger volumes that report when they begin to touch, and rigid bodies
// integrated by Bullet. Independent of the scene graph: the collider and rigidbody components own the
// handles, copy their object's world pose in before each tick and read body poses back after it.
//
// Trigger volumes
//  - Follow the pose they are given (the component sets it every physics tick); the scale applies to the
//    shape (see Pose).
//  - A volume switched off takes part in no contact. The component also switches a volume off while its
//    object is inactive. Switching off (or removing) ends the volume's contacts at once, so a volume that
//    comes back while overlapping reports a new enter at the next tick.
//  - Two triggers make contacts when their filters pair them (TriggerFilter; by default every trigger
//    touches every other); what a contact means (tags) is the game's business and is read when the enter
//    is delivered, so tags changed at run time count from the next contact. Volumes whose filters do not
//    pair them cost no pair memory and no test, however close they stand. A filter changed so that two
//    volumes that overlap come to pair reports their enter at the next tick, as switching a volume on
//    does.
//
// Rigid bodies
//  - Collide with each other and with the ground, never with trigger volumes, and report no contacts: the
//    sliced debris must not hit the sword or the zones. An object that must sense volumes gets a trigger
//    volume of its own that follows it.
//  - The body's centre of mass is its shape's centre (a hull's centroid); poses in and out are the
//    object's, with that offset taken off.
//
// Each tick: step() runs one Bullet step, then a fresh contact test for every pair of enabled volumes
// whose bounds overlap, and records the pairs that began touching. takeEnters() hands them over in a fixed
// order (by the order the volumes were added). While delivering them, a caller skips an enter whose
// volume has since been switched off or removed (isLive).
class PhysicsWorld {
  public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(glm::vec3 gravity = kDefaultGravity);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    VolumeId addTrigger(PhysicsOwner& owner, const ShapeDesc& shape, const Pose& pose,
                        TriggerFilter filter = {});
    void setTriggerPose(VolumeId id, const Pose& pose);
    Pose triggerPose(VolumeId id) const;
    void setTriggerEnabled(VolumeId id, bool enabled);
    bool triggerEnabled(VolumeId id) const;
    void setTriggerFilter(VolumeId id, TriggerFilter filter);
    TriggerFilter triggerFilter(VolumeId id) const;
    // Pairs of trigger volumes whose bounds overlap and whose filters pair them, as of the last tick.
    std::size_t triggerPairCount() const;
    // Safe at any time between ticks, also while enters are being delivered; pending enters with the
    // volume are dropped.
    void removeTrigger(VolumeId id);
    bool contains(VolumeId id) const;
    // Present and switched on.
    bool isLive(VolumeId id) const;

    // Mass 0 makes a static body. The owner may be null.
    BodyId addBody(PhysicsOwner* owner, const ShapeDesc& shape, const Pose& pose, float mass);
    // An infinite static plane at y = height, facing up.
    BodyId addStaticGround(float height);
    Pose bodyPose(BodyId id) const;
    void setBodyPose(BodyId id, const Pose& pose);
    glm::vec3 velocity(BodyId id) const;
    void setVelocity(BodyId id, glm::vec3 velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 velocity);
    bool usesGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool use);
    // relPos: where the impulse acts, from the centre of mass, in world axes.
    void applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 relPos = glm::vec3(0.0f));
    float mass(BodyId id) const;
    PhysicsOwner* bodyOwner(BodyId id) const;
    void removeBody(BodyId id);
    bool contains(BodyId id) const;

    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    // One physics tick of fixedDt seconds.
    void step(float fixedDt);
    // Pairs that began touching since the last call, oldest tick first, each pair once per tick.
    std::vector<ContactEnter> takeEnters();

    std::size_t triggerCount() const;
    std::size_t bodyCount() const;

  private:
    std::unique_ptr<BulletWorld> impl_;
};

}  // namespace rb
