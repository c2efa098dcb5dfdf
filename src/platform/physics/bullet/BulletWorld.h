#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ContactSet.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SlotMap.h"

class btBroadphaseInterface;
struct btOverlapFilterCallback;
class btCollisionDispatcher;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace rb {

struct TriggerRecord;
struct BodyRecord;

// The Bullet side of PhysicsWorld (see there for the contract). Two Bullet worlds share one collision
// configuration: a dynamics world for the rigid bodies and the ground, and a collision world for the
// trigger volumes alone. Triggers never take part in the rigid-body step; after each step their fresh
// contacts are found by a yes/no overlap test per broadphase pair (no contact points, no penetration
// depth: see TriggerOverlap).
class BulletWorld {
  public:
    explicit BulletWorld(glm::vec3 gravity);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    VolumeId addTrigger(PhysicsOwner& owner, const ShapeDesc& shape, const Pose& pose, TriggerFilter filter);
    void setTriggerPose(VolumeId id, const Pose& pose);
    Pose triggerPose(VolumeId id) const;
    void setTriggerEnabled(VolumeId id, bool enabled);
    bool triggerEnabled(VolumeId id) const;
    void setTriggerFilter(VolumeId id, TriggerFilter filter);
    TriggerFilter triggerFilter(VolumeId id) const;
    std::size_t triggerPairCount() const;
    bool contains(VolumeId id) const;
    bool isLive(VolumeId id) const;
    void removeTrigger(VolumeId id);

    BodyId addBody(PhysicsOwner* owner, const ShapeDesc& shape, const Pose& pose, float mass);
    BodyId addStaticGround(float height);
    Pose bodyPose(BodyId id) const;
    void setBodyPose(BodyId id, const Pose& pose);
    glm::vec3 velocity(BodyId id) const;
    void setVelocity(BodyId id, glm::vec3 v);
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 v);
    bool usesGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool use);
    void applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 relPos);
    float mass(BodyId id) const;
    PhysicsOwner* bodyOwner(BodyId id) const;
    bool contains(BodyId id) const;
    void removeBody(BodyId id);

    void setGravity(glm::vec3 g);
    glm::vec3 gravity() const { return gravity_; }

    void step(float fixedDt);
    std::vector<ContactEnter> takeEnters() { return contacts_.takeEnters(); }

    std::size_t triggerCount() const { return triggers_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

  private:
    void placeTrigger(TriggerRecord& t);
    void rebuildBodyShape(BodyRecord& b);
    void findTouchingTriggers();

    glm::vec3 gravity_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> bodyDispatcher_;
    std::unique_ptr<btBroadphaseInterface> bodyBroadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btCollisionDispatcher> triggerDispatcher_;
    std::unique_ptr<btBroadphaseInterface> triggerBroadphase_;
    std::unique_ptr<btCollisionWorld> triggerWorld_;
    std::unique_ptr<btOverlapFilterCallback> triggerFilter_;  // the broadphase asks it before it keeps a pair

    // The records own the Bullet objects; the destructor takes every object out of its world first.
    SlotMap<TriggerRecord> triggers_;
    std::vector<VolumeId> movedTriggers_;  // placed since the last tick, each once
    SlotMap<BodyRecord> bodies_;
    ContactSet contacts_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace rb
