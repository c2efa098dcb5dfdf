/*
 * Keeps only local position, rotation and scale, and works out world values by recursing up the
 * parent chain on each call. Nothing is cached, so a moved parent shows at once in its children,
 * at a cost that grows with depth. Positions pass through the full matrices, while rotations and
 * scales are combined on their own.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/MathUtil.h"
#include "platform/scene/GameObject.h"

namespace rb {

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
}

glm::vec3 Transform::localEulerAngles() const {
    return math::toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = math::fromEuler(degrees);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const {
    return gameObject().childCount();
}
Transform& Transform::child(std::size_t index) const {
    return gameObject().child(index).transform();
}

glm::mat4 Transform::localToWorld() const {
    // Applied right to left: scale, rotate, then move. With scale 2, no rotation and position
    // (1,0,0), the local point (3,0,0) becomes (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

glm::mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

// Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) is stored as (2,0,0). The
// parent's matrix must be invertible, so no scale above may have a zero component.
void Transform::setPosition(glm::vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

// Solves parent * local = world for local: with the parent at 90 degrees about an axis and 120
// wanted about the same one, 30 is stored.
void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return math::toEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(math::fromEuler(degrees));
}

// A product per component that ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(glm::vec3 position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 Transform::forward() const {
    return rotation() * math::kForward;
}
glm::vec3 Transform::up() const {
    return rotation() * math::kUp;
}
glm::vec3 Transform::right() const {
    return rotation() * math::kRight;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
// Rotation only: the length is kept, and neither position nor scale has a say.
glm::vec3 Transform::transformDirection(glm::vec3 local) const {
    return rotation() * local;
}

void Transform::lookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    setRotation(math::lookRotation(worldTarget - position(), worldUp));
}

}  // namespace rb
