/*
 * Runs the physics on two separate Bullet worlds: a dynamics world for rigid bodies and a plain
 * collision world for trigger volumes, so the two kinds cannot collide with each other. Every
 * Bullet object belongs to a record in a slot map and points back at it through its user pointer.
 * Setters change the record and the Bullet object together. step() advances the bodies, then tests
 * the trigger pairs whose bounds overlap and passes the touching ones to contacts_, where they
 * wait for takeEnters().
 */
#include "platform/physics/bullet/BulletWorld.h"

#include <cassert>
#include <optional>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ShapeBuilder.h"
#include "platform/physics/bullet/TriggerOverlap.h"

namespace rb {

// What the user pointer of every Bullet object we create points at: the record that owns the object. The
// kind says which record type it is, so the one cast back from Bullet is checked.
struct PhysicsLink {
    enum class Kind { Trigger, Body };
    explicit PhysicsLink(Kind k) : kind(k) {}
    Kind kind;
};

// One trigger volume with what is needed to rebuild it. The Bullet object holds a bare pointer to
// the shape in `built`, so `built` is declared first and is destroyed after the object. While
// `enabled` is true the object is in the trigger world; otherwise it is not.
struct TriggerRecord : PhysicsLink {
    TriggerRecord() : PhysicsLink(Kind::Trigger) {}
    ContactParty party;
    // Kept because a change of scale builds the shape anew from it.
    ShapeDesc desc;
    Pose pose;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;
    TriggerFilter filter;
    bool enabled = true;
    bool moved = false;  // placed since the last tick: its bounds need refreshing
};

// One rigid body or the ground plane. As with triggers, `built` comes before `body` so that the
// shape outlives the body that points to it.
struct BodyRecord : PhysicsLink {
    BodyRecord() : PhysicsLink(Kind::Body) {}
    PhysicsOwner* owner = nullptr;
    std::optional<ShapeDesc> desc;  // empty for the ground plane, whose shape never changes
    // Bullet transforms carry no scale, so bodyPose() returns this one.
    glm::vec3 scale{1.0f};
    float mass = 0.0f;
    bool useGravity = true;
    BuiltShape built;
    std::unique_ptr<btRigidBody> body;
};

namespace {

// The user pointer is a void pointer, so it must be read back as the PhysicsLink pointer it was
// stored as; only then does the cast down to the record hold.
TriggerRecord& triggerOf(const btCollisionObject& object) {
    auto* link = static_cast<PhysicsLink*>(object.getUserPointer());
    assert(link && link->kind == PhysicsLink::Kind::Trigger && "trigger world holds a foreign object");
    return static_cast<TriggerRecord&>(*link);
}

// Places a shape whose centre lies `offset` away from the object's origin. The offset turns with
// the object: at (10, 0, 0), turned 90 degrees about y, an offset of (1, 0, 0) puts the centre at
// (10, 0, -1). The pose's scale is not applied here, since the shape is built with it.
btTransform objectTransform(const Pose& pose, const btVector3& offset) {
    return toBt(pose.position, pose.rotation) * btTransform(btQuaternion::getIdentity(), offset);
}

// Reports whether a contact pair test found the two shapes touching or overlapping. Bullet also hands
// over closest points a little apart (within the margins); those are not touches. Only asked when the
// yes/no test cannot settle a pair.
struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    // Bullet calls this once per contact point. One point at distance 0 or less settles the
    // answer, and later points cannot undo it.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Keeps a broadphase pair of two volumes only when their filters pair them: pairs nothing hears take no
// memory in the pair cache and no test.
struct TriggerPairFilter : btOverlapFilterCallback {
    // Bullet asks this instead of its own group and mask test, and may do so while an object is
    // being added. The user pointer and filter must therefore be set before a volume enters the
    // world.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto& ta = triggerOf(*static_cast<const btCollisionObject*>(a->m_clientObject));
        const auto& tb = triggerOf(*static_cast<const btCollisionObject*>(b->m_clientObject));
        return ta.filter.pairsWith(tb.filter);
    }
};

}  // namespace

BulletWorld::BulletWorld(glm::vec3 gravity)
    : gravity_(gravity),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      bodyDispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      bodyBroadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(bodyDispatcher_.get(), bodyBroadphase_.get(),
                                                          solver_.get(), config_.get())),
      triggerDispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      triggerBroadphase_(std::make_unique<btDbvtBroadphase>()),
      triggerWorld_(std::make_unique<btCollisionWorld>(triggerDispatcher_.get(), triggerBroadphase_.get(),
                                                       config_.get())),
      triggerFilter_(std::make_unique<TriggerPairFilter>()) {
    dynamics_->setGravity(toBt(gravity_));
    // Installed before the first volume can be added, so that no pair gets into the cache
    // unfiltered.
    triggerWorld_->getPairCache()->setOverlapFilterCallback(triggerFilter_.get());
}

// Takes the objects out while the worlds and the records are both still alive; members are
// destroyed only after this body has run. A volume that is switched off is not in the world and is
// passed over.
BulletWorld::~BulletWorld() {
    triggers_.forEach([this](const TriggerRecord& t) {
        if (t.enabled) triggerWorld_->removeCollisionObject(t.object.get());
    });
    bodies_.forEach([this](const BodyRecord& b) { dynamics_->removeRigidBody(b.body.get()); });
}

// --- trigger volumes ---------------------------------------------------------------------------------

VolumeId BulletWorld::addTrigger(PhysicsOwner& owner, const ShapeDesc& shape, const Pose& pose,
                                 TriggerFilter filter) {
    auto rec = std::make_unique<TriggerRecord>();
    rec->desc = shape;
    rec->filter = filter;
    rec->pose = pose;
    rec->built = ShapeBuilder::build(shape, pose.scale);
    rec->object = std::make_unique<btCollisionObject>();
    rec->object->setCollisionShape(rec->built.shape.get());
    rec->object->setCollisionFlags(rec->object->getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The record stays where it is when its unique_ptr moves into the slot map, so this reference
    // and the user pointer remain good after the insert.
    TriggerRecord& t = *rec;
    t.object->setUserPointer(static_cast<PhysicsLink*>(&t));
    const VolumeId id{triggers_.insert(std::move(rec))};
    // The serial counts up and is not reused as slots are, so it tells which volume was added
    // first even when a new one takes an old slot.
    t.party = ContactParty{nextSerial_++, id, &owner};
    // Must come before the add, which computes the broadphase bounds from the object's transform.
    placeTrigger(t);
    triggerWorld_->addCollisionObject(t.object.get());
    return id;
}

// Moves the Bullet object only. The bounds stay as they were until the object is added again or
// findTouchingTriggers() refreshes them.
void BulletWorld::placeTrigger(TriggerRecord& t) {
    t.object->setWorldTransform(objectTransform(t.pose, t.built.offset));
}

void BulletWorld::setTriggerPose(VolumeId id, const Pose& pose) {
    TriggerRecord& t = triggers_.at(id);
    if (pose.scale != t.pose.scale) {
        BuiltShape rebuilt = ShapeBuilder::build(t.desc, pose.scale);
        // A shape swap goes through removal so the broadphase forgets the old bounds.
        if (t.enabled) triggerWorld_->removeCollisionObject(t.object.get());
        // The object gets the new shape before `built` is overwritten, because that assignment
        // frees the old one.
        t.object->setCollisionShape(rebuilt.shape.get());
        t.built = std::move(rebuilt);
        t.pose = pose;
        placeTrigger(t);
        // Adding computes new bounds, so this path does not need movedTriggers_.
        if (t.enabled) triggerWorld_->addCollisionObject(t.object.get());
        return;
    }
    // Most volumes stand still (zones, enemies waiting): only the ones that moved get new bounds.
    if (pose.position == t.pose.position && pose.rotation == t.pose.rotation) return;
    t.pose = pose;
    placeTrigger(t);
    // The flag keeps a volume in the list once, however many times it is placed between two ticks.
    if (!t.moved) {
        t.moved = true;
        movedTriggers_.push_back(id);
    }
}

Pose BulletWorld::triggerPose(VolumeId id) const {
    return triggers_.at(id).pose;
}

void BulletWorld::setTriggerEnabled(VolumeId id, bool enabled) {
    TriggerRecord& t = triggers_.at(id);
    // Returning early keeps the world in line with `enabled`: an object must not be added twice.
    if (t.enabled == enabled) return;
    t.enabled = enabled;
    if (enabled) {
        triggerWorld_->addCollisionObject(t.object.get());
    } else {
        triggerWorld_->removeCollisionObject(t.object.get());
        // Without this the old contact could still count when the volume comes back, and no new
        // enter would be reported.
        contacts_.forget(t.party.serial);
    }
}

bool BulletWorld::triggerEnabled(VolumeId id) const {
    return triggers_.at(id).enabled;
}

void BulletWorld::setTriggerFilter(VolumeId id, TriggerFilter filter) {
    TriggerRecord& t = triggers_.at(id);
    // PhysicsSystem sets the filter of each listed collider every tick, so without this test all
    // of them would leave and re-enter the broadphase each time.
    if (t.filter == filter) return;
    t.filter = filter;
    // The broadphase asks the filter only when bounds begin to overlap: a volume that is in goes out and
    // back in, so that its pairs are judged again (pairs still touching keep their contact).
    if (t.enabled) {
        triggerWorld_->removeCollisionObject(t.object.get());
        triggerWorld_->addCollisionObject(t.object.get());
    }
}

TriggerFilter BulletWorld::triggerFilter(VolumeId id) const {
    return triggers_.at(id).filter;
}

std::size_t BulletWorld::triggerPairCount() const {
    return static_cast<std::size_t>(triggerWorld_->getPairCache()->getNumOverlappingPairs());
}

bool BulletWorld::isLive(VolumeId id) const {
    // Uses find() and not at(), because callers ask this about handles that may have gone stale.
    const TriggerRecord* t = triggers_.find(id);
    return t && t->enabled;
}

bool BulletWorld::contains(VolumeId id) const {
    return triggers_.find(id) != nullptr;
}

void BulletWorld::removeTrigger(VolumeId id) {
    // The local pointer keeps the record alive until the world has let go of its object. The id
    // may still be in movedTriggers_; the next tick finds no record for it and skips it.
    std::unique_ptr<TriggerRecord> t = triggers_.erase(id);
    if (t->enabled) triggerWorld_->removeCollisionObject(t->object.get());
    contacts_.forget(t->party.serial);
}

// --- rigid bodies ------------------------------------------------------------------------------------

BodyId BulletWorld::addBody(PhysicsOwner* owner, const ShapeDesc& shape, const Pose& pose, float mass) {
    assert(mass >= 0.0f && "a body's mass cannot be negative");
    auto rec = std::make_unique<BodyRecord>();
    rec->owner = owner;
    rec->desc = shape;
    rec->scale = pose.scale;
    rec->mass = mass;
    rec->built = ShapeBuilder::build(shape, pose.scale);
    btVector3 inertia(0, 0, 0);
    // Inertia is computed for dynamic bodies only; a mass of 0 with zero inertia is how Bullet
    // marks a body as static.
    if (mass > 0.0f) rec->built.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rec->built.shape.get(), inertia);
    // There is no motion state, so the start pose is given here and bodyPose() reads the body's
    // own transform later.
    info.m_startWorldTransform = objectTransform(pose, rec->built.offset);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(static_cast<PhysicsLink*>(rec.get()));
    dynamics_->addRigidBody(rec->body.get());
    return BodyId{bodies_.insert(std::move(rec))};
}

BodyId BulletWorld::addStaticGround(float height) {
    auto rec = std::make_unique<BodyRecord>();
    // The plane holds the points whose dot product with the normal equals the constant; with the
    // normal (0, 1, 0) that is y = height.
    rec->built.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), height);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rec->built.shape.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(static_cast<PhysicsLink*>(rec.get()));
    dynamics_->addRigidBody(rec->body.get());
    return BodyId{bodies_.insert(std::move(rec))};
}

Pose BulletWorld::bodyPose(BodyId id) const {
    const BodyRecord& b = bodies_.at(id);
    // Undoes objectTransform by applying the negated offset in the body's own axes. A centre at
    // (10, 0, -1), turned 90 degrees about y with offset (1, 0, 0), gives the object back at (10,
    // 0, 0).
    const btTransform object =
        b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.built.offset);
    return Pose{toGlm(object.getOrigin()), toGlm(object.getRotation()), b.scale};
}

void BulletWorld::setBodyPose(BodyId id, const Pose& pose) {
    BodyRecord& b = bodies_.at(id);
    // The ground plane has no desc, so a new scale is ignored for it.
    if (b.desc && pose.scale != b.scale) {
        b.scale = pose.scale;
        rebuildBodyShape(b);
    }
    // Computed after a possible rebuild, because the new shape can have another offset.
    const btTransform t = objectTransform(pose, b.built.offset);
    b.body->setWorldTransform(t);
    // Bullet keeps a second transform for interpolation, which would otherwise still hold the old
    // place. The velocities are left as they are.
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
}

// Swaps in a shape for the new scale with the body out of the world, so the broadphase starts from
// fresh bounds. The mass stays the same, but the inertia depends on the shape and is worked out
// again.
void BulletWorld::rebuildBodyShape(BodyRecord& b) {
    dynamics_->removeRigidBody(b.body.get());
    BuiltShape rebuilt = ShapeBuilder::build(*b.desc, b.scale);
    btVector3 inertia(0, 0, 0);
    if (b.mass > 0.0f) rebuilt.shape->calculateLocalInertia(b.mass, inertia);
    b.body->setCollisionShape(rebuilt.shape.get());
    b.body->setMassProps(b.mass, inertia);
    // setMassProps changes the inertia in the body's own axes; this carries it over to world axes
    // for the current rotation.
    b.body->updateInertiaTensor();
    // Frees the old shape, so it has to follow setCollisionShape.
    b.built = std::move(rebuilt);
    // Adding a dynamic body gives it the world's gravity unless BT_DISABLE_WORLD_GRAVITY is set,
    // so the choice made in setUseGravity outlasts the rebuild.
    dynamics_->addRigidBody(b.body.get());
}

glm::vec3 BulletWorld::velocity(BodyId id) const {
    return toGlm(bodies_.at(id).body->getLinearVelocity());
}

void BulletWorld::setVelocity(BodyId id, glm::vec3 v) {
    BodyRecord& b = bodies_.at(id);
    assert(b.mass > 0.0f && "a static body has no velocity to set");
    b.body->setLinearVelocity(toBt(v));
    // A sleeping body is not integrated, so without waking it the new velocity would not move it.
    b.body->activate(true);
}

glm::vec3 BulletWorld::angularVelocity(BodyId id) const {
    return toGlm(bodies_.at(id).body->getAngularVelocity());
}

void BulletWorld::setAngularVelocity(BodyId id, glm::vec3 v) {
    BodyRecord& b = bodies_.at(id);
    assert(b.mass > 0.0f && "a static body has no velocity to set");
    b.body->setAngularVelocity(toBt(v));
    b.body->activate(true);
}

bool BulletWorld::usesGravity(BodyId id) const {
    return bodies_.at(id).useGravity;
}

void BulletWorld::setUseGravity(BodyId id, bool use) {
    BodyRecord& b = bodies_.at(id);
    b.useGravity = use;
    btRigidBody& body = *b.body;
    if (use) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity_));
    } else {
        // Both steps are needed: the flag stops the world from handing its gravity to the body
        // again, and the zero replaces the gravity the body already holds.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.activate(true);
}

void BulletWorld::applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 relPos) {
    BodyRecord& b = bodies_.at(id);
    assert(b.mass > 0.0f && "an impulse on a static body does nothing");
    // Away from the centre of mass the impulse also adds spin: (0, 2, 0) acting at (1, 0, 0) gives
    // an angular impulse of (0, 0, 2), besides a velocity change of (0, 1, 0) for a mass of 2.
    b.body->applyImpulse(toBt(impulse), toBt(relPos));
    b.body->activate(true);
}

float BulletWorld::mass(BodyId id) const {
    return bodies_.at(id).mass;
}

PhysicsOwner* BulletWorld::bodyOwner(BodyId id) const {
    return bodies_.at(id).owner;
}

bool BulletWorld::contains(BodyId id) const {
    return bodies_.find(id) != nullptr;
}

void BulletWorld::removeBody(BodyId id) {
    // As with triggers, the record must outlive the removal from the world, since the world still
    // points at the body until then.
    std::unique_ptr<BodyRecord> b = bodies_.erase(id);
    dynamics_->removeRigidBody(b->body.get());
}

// --- the world ---------------------------------------------------------------------------------------

void BulletWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    // Bullet hands the new gravity to awake bodies only; a body asleep on the ground must feel it too.
    bodies_.forEach([&g](const BodyRecord& b) {
        // Bodies that opted out of gravity keep their zero, and static ones have no use for it.
        if (b.mass > 0.0f && b.useGravity) {
            b.body->setGravity(toBt(g));
            b.body->activate(true);
        }
    });
}

void BulletWorld::step(float fixedDt) {
    assert(fixedDt > 0.0f && "a physics tick needs a positive step");
    // maxSubSteps 0: exactly one internal step of fixedDt, no interpolation.
    dynamics_->stepSimulation(fixedDt, 0, fixedDt);
    findTouchingTriggers();
}

// Finds the trigger pairs that touch now: refresh the bounds of moved volumes, let the broadphase
// update its pairs, then test each pair exactly. The bounds must come first, or a volume that
// moved would be paired by its old place.
void BulletWorld::findTouchingTriggers() {
    // Bounds were set when a volume was added or switched on; since then only the moved ones changed.
    for (const VolumeId id : movedTriggers_) {
        TriggerRecord* t = triggers_.find(id);
        if (!t) continue;
        // Cleared for a volume that is switched off too; it gets fresh bounds when it is switched
        // on, and its next move must be able to list it again.
        t->moved = false;
        if (t->enabled) triggerWorld_->updateSingleAabb(t->object.get());
    }
    movedTriggers_.clear();
    triggerWorld_->computeOverlappingPairs();
    // The touches of one tick are reported between beginTick and endTick, so every pair has to be
    // tested before endTick is called.
    contacts_.beginTick();
    btBroadphasePairArray& pairs = triggerWorld_->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // A fresh test per pair: persistent manifolds keep points for a while after a touch has ended.
        const Overlap overlap = testOverlap(*a->getCollisionShape(), a->getWorldTransform(),
                                            *b->getCollisionShape(), b->getWorldTransform());
        bool touching = overlap == Overlap::Touching;
        // The quick test could not decide, so Bullet's full contact test does, counting only
        // points at distance 0 or less.
        if (overlap == Overlap::Unknown) {
            TouchTest test;
            triggerWorld_->contactPairTest(a, b, test);
            touching = test.touching;
        }
        if (touching) contacts_.touch(triggerOf(*a).party, triggerOf(*b).party);
    }
    contacts_.endTick();
}

}  // namespace rb
