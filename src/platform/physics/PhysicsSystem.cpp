/*
 * Keeps the physics world in step with the scene. Colliders and rigid bodies come in through
 * enable(), which creates or revives their volume or body and lists the component. tick() then
 * walks those lists: poses go in, the world steps, body poses come back, and new touches go to the
 * behaviours. Behaviours run last, after the walks over the lists are done, so a disable() called
 * from one of them does not disturb those loops. The handles and written poses live in the
 * components, and this code updates them.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace rb {

namespace {
Pose poseOf(const Transform& t) {
    return Pose{t.position(), t.rotation(), t.lossyScale()};
}

// Takes out the first match and keeps the order of the rest. An item that is not in the list is
// ignored, so disable() followed by remove() works.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void registerPhysicsTypes(TypeRegistry& registry) {
    Collider::registerType(registry);
    Rigidbody::registerType(registry);
    GroundPlane::registerType(registry);
}

PhysicsSystem::PhysicsSystem(Engine& engine, glm::vec3 gravity) : engine_(engine), world_(gravity) {}

PhysicsSystem::~PhysicsSystem() = default;

// Gives a tag its one-bit mask, adding the tag on first sight. The third new tag finds two in the
// map and gets 1u << 2 = 4; the fortieth finds 39, is held to 31 and gets 1u << 31.
std::uint32_t PhysicsSystem::tagGroup(std::string_view tag) {
    constexpr std::uint32_t kSharedBit = 31;
    auto it = tagGroups_.find(tag);
    if (it == tagGroups_.end()) {
        const auto bit = std::min(static_cast<std::uint32_t>(tagGroups_.size()), kSharedBit);
        it = tagGroups_.emplace(std::string(tag), 1u << bit).first;
    }
    return it->second;
}

// Builds the filter from the object's tag and the triggerTags of its behaviours. Behaviours that
// are switched off count here too; deliver() is where they are left out. With no listening
// behaviour `hears` stays 0, and the volume pairs only if the other side hears its tag.
TriggerFilter PhysicsSystem::filterOf(const Collider& c) {
    TriggerFilter f{tagGroup(c.gameObject().tag()), 0u};
    for (const auto& comp : c.gameObject().components()) {
        const Behaviour* b = comp->asBehaviour();
        if (!b) continue;
        for (std::string_view tag : b->triggerTags())
            f.hears |= tag == Behaviour::kAnyTag ? ~0u : tagGroup(tag);
    }
    return f;
}

void PhysicsSystem::enable(Collider& c) {
    const Pose pose = poseOf(c.transform());
    if (c.volume_.valid() && world_.contains(c.volume_)) {
        // The pose and filter go in before the volume is switched on, because switching on puts it
        // into the broadphase with the bounds and filter it has then.
        world_.setTriggerPose(c.volume_, pose);
        world_.setTriggerFilter(c.volume_, filterOf(c));
        world_.setTriggerEnabled(c.volume_, true);
    } else {
        c.volume_ = world_.addTrigger(c, c.shapeDesc(), pose, filterOf(c));
    }
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void PhysicsSystem::disable(Collider& c) {
    if (c.volume_.valid() && world_.contains(c.volume_)) world_.setTriggerEnabled(c.volume_, false);
    eraseOne(colliders_, &c);
}

// Unlike disable(), this gives up the volume and clears the handle, so a later enable() adds a new
// one.
void PhysicsSystem::remove(Collider& c) {
    if (c.volume_.valid() && world_.contains(c.volume_)) world_.removeTrigger(c.volume_);
    c.volume_ = VolumeId{};
    eraseOne(colliders_, &c);
}

void PhysicsSystem::enable(Rigidbody& b) {
    if (!b.body_.valid()) {
        // Mass 0 or less makes a static body, as does a kinematic one.
        const float mass = b.isKinematic_ || b.mass_ <= 0.0f ? 0.0f : b.mass_;
        b.body_ = world_.addBody(&b, b.shapeDesc(), poseOf(b.transform()), mass);
        world_.setUseGravity(b.body_, b.useGravity_);
        // The current pose counts as written by the physics, so the first tick does not take the
        // body for one moved from elsewhere.
        b.writtenPosition_ = b.transform().position();
        b.writtenRotation_ = b.transform().rotation();
        // The world asserts a mass above 0 when a velocity is set, so static and kinematic bodies
        // skip this.
        if (mass > 0.0f) {
            world_.setVelocity(b.body_, b.startVelocity_);
            world_.setAngularVelocity(b.body_, b.startAngularVelocity_);
        }
    }
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}

void PhysicsSystem::disable(Rigidbody& b) {
    if (b.body_.valid() && world_.contains(b.body_)) {
        // The body is removed, not just switched off, so its velocities are saved as start values
        // and the next enable() carries on with them.
        if (world_.mass(b.body_) > 0.0f) {
            b.startVelocity_ = world_.velocity(b.body_);
            b.startAngularVelocity_ = world_.angularVelocity(b.body_);
        }
        world_.removeBody(b.body_);
    }
    b.body_ = BodyId{};
    eraseOne(bodies_, &b);
}

void PhysicsSystem::tick() {
    for (Collider* c : colliders_) {
        world_.setTriggerFilter(c->volume_, filterOf(*c));
        world_.setTriggerPose(c->volume_, poseOf(c->transform()));
    }
    for (Rigidbody* b : bodies_) {
        const Pose now = poseOf(b->transform());
        const bool movedElsewhere =
            glm::any(glm::notEqual(now.position, b->writtenPosition_)) ||
            glm::any(glm::notEqual(glm::vec4(now.rotation.x, now.rotation.y, now.rotation.z, now.rotation.w),
                                   glm::vec4(b->writtenRotation_.x, b->writtenRotation_.y,
                                             b->writtenRotation_.z, b->writtenRotation_.w)));
        if (b->isKinematic_ || movedElsewhere) world_.setBodyPose(b->body_, now);
    }
    world_.step(engine_.time().fixedDeltaTime());
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_) continue;
        const Pose p = world_.bodyPose(b->body_);
        b->transform().setPosition(p.position);
        b->transform().setRotation(p.rotation);
        // Read back from the transform instead of copied from p: the next tick compares exactly,
        // and a rounding difference from the parent's transform would look like an outside move
        // and wake the body every tick.
        b->writtenPosition_ = b->transform().position();
        b->writtenRotation_ = b->transform().rotation();
    }
    for (const ContactEnter& e : world_.takeEnters()) {
        auto* a = dynamic_cast<Collider*>(e.ownerA);
        auto* b = dynamic_cast<Collider*>(e.ownerB);
        if (!a || !b) continue;
        // Both sides hear a touch that began this tick, also when the first to hear it switches its
        // volume off (a zone does so on the rider's first contact, and the rider must see the zone too).
        // Later pairs with a volume switched off are skipped.
        if (!world_.isLive(e.volumeA) || !world_.isLive(e.volumeB)) continue;
        deliver(*a, *b);
        deliver(*b, *a);
    }
}

// Calls onTriggerEnter on the active behaviours of one object. triggerTags are not asked again, so
// a behaviour also hears touches that paired only because the other object listens.
void PhysicsSystem::deliver(Collider& to, Collider& other) {
    // Behaviours may switch things off while receiving: walk a copy, skip the ones no longer live.
    std::vector<Behaviour*> receivers;
    for (const auto& comp : to.gameObject().components()) {
        if (Behaviour* b = comp->asBehaviour(); b && b->isActiveAndEnabled()) receivers.push_back(b);
    }
    for (Behaviour* b : receivers) {
        if (b->isActiveAndEnabled()) b->onTriggerEnter(other);
    }
}

}  // namespace rb
