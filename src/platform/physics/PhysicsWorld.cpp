/*
 * Forwards each call to the BulletWorld it owns, so code that includes the header needs no Bullet
 * headers. Nothing is checked or changed on the way: the preconditions are those of BulletWorld,
 * and most calls that take a handle expect a live one. contains() and isLive() are the calls to
 * ask when a handle may be stale.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/bullet/BulletWorld.h"

namespace rb {

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : impl_(std::make_unique<BulletWorld>(gravity)) {}
// Defined here because the unique_ptr needs the complete BulletWorld type to delete it, and the
// header only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

VolumeId PhysicsWorld::addTrigger(PhysicsOwner& owner, const ShapeDesc& shape, const Pose& pose,
                                  TriggerFilter filter) {
    return impl_->addTrigger(owner, shape, pose, filter);
}
void PhysicsWorld::setTriggerPose(VolumeId id, const Pose& pose) {
    impl_->setTriggerPose(id, pose);
}
Pose PhysicsWorld::triggerPose(VolumeId id) const {
    return impl_->triggerPose(id);
}
void PhysicsWorld::setTriggerEnabled(VolumeId id, bool enabled) {
    impl_->setTriggerEnabled(id, enabled);
}
bool PhysicsWorld::triggerEnabled(VolumeId id) const {
    return impl_->triggerEnabled(id);
}
void PhysicsWorld::setTriggerFilter(VolumeId id, TriggerFilter filter) {
    impl_->setTriggerFilter(id, filter);
}
TriggerFilter PhysicsWorld::triggerFilter(VolumeId id) const {
    return impl_->triggerFilter(id);
}
std::size_t PhysicsWorld::triggerPairCount() const {
    return impl_->triggerPairCount();
}
void PhysicsWorld::removeTrigger(VolumeId id) {
    impl_->removeTrigger(id);
}
bool PhysicsWorld::contains(VolumeId id) const {
    return impl_->contains(id);
}
// Stricter than contains(): a volume that is present but switched off gives false here and true
// there.
bool PhysicsWorld::isLive(VolumeId id) const {
    return impl_->isLive(id);
}

BodyId PhysicsWorld::addBody(PhysicsOwner* owner, const ShapeDesc& shape, const Pose& pose, float mass) {
    return impl_->addBody(owner, shape, pose, mass);
}
BodyId PhysicsWorld::addStaticGround(float height) {
    return impl_->addStaticGround(height);
}
Pose PhysicsWorld::bodyPose(BodyId id) const {
    return impl_->bodyPose(id);
}
void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
    impl_->setBodyPose(id, pose);
}
glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    return impl_->velocity(id);
}
// The body must have a mass above 0, which BulletWorld asserts; Rigidbody asks mass() first for
// that reason. The same holds for setAngularVelocity and applyImpulse.
void PhysicsWorld::setVelocity(BodyId id, glm::vec3 velocity) {
    impl_->setVelocity(id, velocity);
}
glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    return impl_->angularVelocity(id);
}
void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    impl_->setAngularVelocity(id, velocity);
}
bool PhysicsWorld::usesGravity(BodyId id) const {
    return impl_->usesGravity(id);
}
void PhysicsWorld::setUseGravity(BodyId id, bool use) {
    impl_->setUseGravity(id, use);
}
void PhysicsWorld::applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 relPos) {
    impl_->applyImpulse(id, impulse, relPos);
}
float PhysicsWorld::mass(BodyId id) const {
    return impl_->mass(id);
}
PhysicsOwner* PhysicsWorld::bodyOwner(BodyId id) const {
    return impl_->bodyOwner(id);
}
// The handle is stale after this, so a second removal with it trips an assert.
void PhysicsWorld::removeBody(BodyId id) {
    impl_->removeBody(id);
}
bool PhysicsWorld::contains(BodyId id) const {
    return impl_->contains(id);
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    impl_->setGravity(gravity);
}
glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

// fixedDt must be above 0. Poses set beforehand are the ones the touch test sees, and the new
// touches then wait for takeEnters().
void PhysicsWorld::step(float fixedDt) {
    impl_->step(fixedDt);
}
std::vector<ContactEnter> PhysicsWorld::takeEnters() {
    return impl_->takeEnters();
}

std::size_t PhysicsWorld::triggerCount() const {
    return impl_->triggerCount();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodyCount();
}

}  // namespace rb
