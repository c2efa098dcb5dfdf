#include "enemies/RiderAim.h"

#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "run/CameraMovement.h"

namespace rb {

void RiderAim::registerType(TypeRegistry& registry) {
    registry.add<RiderAim>("RiderAim")
        .field("_projectileSpeed", &RiderAim::_projectileSpeed)
        .field("_gravityFactor", &RiderAim::_gravityFactor)
        .field("_aimOffset", &RiderAim::_aimOffset);
}

glm::vec3 RiderAim::interceptDirection(glm::vec3 from, glm::vec3 target, glm::vec3 velocity, float speed,
                                       glm::vec3 drop) {
    glm::vec3 aim = target - from;
    if (speed > 0.0f) {
        // Rounds of "where is the rider when the shot gets there": each shrinks the error by the ratio of
        // the rider's speed to the shot's (the rider is slower than every shot), so twenty settle it. A
        // round that changes nothing would change nothing in the rounds after it either.
        for (int i = 0; i < 20; ++i) {
            const float t = glm::length(aim) / speed;
            const glm::vec3 next = target + velocity * t - from - drop * t * t;
            if (next == aim) break;
            aim = next;
        }
    }
    const float len = glm::length(aim);
    return len > 1e-5f ? aim / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

void RiderAim::start() {
    rider_ = engine().findFirst<CameraMovement>();
}

void RiderAim::update() {
    const CameraMovement* rider = rider_.get();
    if (!rider) return;
    const Transform& r = rider->transform();
    const glm::vec3 target = r.transformPoint(_aimOffset);
    const float dt = time().deltaTime();
    glm::vec3 velocity(0.0f);
    if (seen_ && dt > 0.0f) velocity = (target - lastTarget_) / dt;
    if (dt > 0.0f || !seen_) {
        lastTarget_ = target;
        seen_ = true;
    }
    const glm::vec3 drop = service<PhysicsSystem>().world().gravity() * _gravityFactor;
    Transform& t = transform();
    t.setRotation(math::lookRotation(
        interceptDirection(t.position(), target, velocity, _projectileSpeed, drop), math::kUp));
}

}  // namespace rb
