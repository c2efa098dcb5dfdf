#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class CameraMovement;
class TypeRegistry;

// Keeps a ranged enemy's spawn point turned toward where its shot will meet the rider: every frame it
// points its own forward axis at the rider's position, led by the rider's current velocity over the
// flight time and raised by the drop of a shot that falls. A shot leaves along the spawn point's forward
// axis, so with this on the spawn point the enemy's one bullet, its rockets or its shuriken come at the
// rider instead of at the ground in front of it.
//   {"type": "RiderAim", "_projectileSpeed": 6, "_gravityFactor": 0, "_aimOffset": [0, 0, 0]}
// `_projectileSpeed`: the shot's speed along its line (0: no lead). `_gravityFactor`: how much of the
// physics gravity the shot's path carries per second squared (a rocket's 1 / (2.5 x its divisor); 0 for
// straight flight). `_aimOffset`: the point aimed at, in the rider's own frame.
class RiderAim : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    // The direction to fire from `from` to meet a target at `target` moving at `velocity`.
    static glm::vec3 interceptDirection(glm::vec3 from, glm::vec3 target, glm::vec3 velocity, float speed,
                                        glm::vec3 drop);

  protected:
    void start() override;
    void update() override;

  private:
    float _projectileSpeed = 0.0f;
    float _gravityFactor = 0.0f;
    glm::vec3 _aimOffset{0.0f};

    Ref<CameraMovement> rider_;
    glm::vec3 lastTarget_{0.0f};
    bool seen_ = false;
};

}  // namespace rb
