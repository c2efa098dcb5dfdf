#pragma once

namespace rb {

// What a trigger volume or a rigid body belongs to. The collider and rigidbody components derive from it;
// contact pairs hand back the two owners.
class PhysicsOwner {
  public:
    virtual ~PhysicsOwner() = default;
};

}  // namespace rb
