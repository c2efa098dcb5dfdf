#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace rb {

class Collider;
class Engine;
class Rigidbody;
class TypeRegistry;

// Connects the scene to the physics world. In every physics tick, after the behaviours' physics ticks:
// trigger volumes and kinematic bodies take their objects' world poses, the world steps, dynamic bodies
// write their poses back, and the volumes that began to touch are reported to the behaviours of both
// objects (each gets the other's collider). A pair is delivered when both volumes are still on as its
// turn comes; a side that switches its volume off while hearing it does not take it from the other side.
// Two volumes make contacts only when a behaviour of one object lists the other's tag among its
// triggerTags (each tag is a filter group; see TriggerFilter), so volumes nothing hears (enemies standing
// together) take no pair memory. Tags and components are read again at every tick.
class PhysicsSystem {
  public:
    PhysicsSystem(Engine& engine, glm::vec3 gravity);
    ~PhysicsSystem();

    PhysicsWorld& world() { return world_; }
    void tick();

    void enable(Collider& c);
    void disable(Collider& c);
    void remove(Collider& c);
    void enable(Rigidbody& b);
    void disable(Rigidbody& b);

  private:
    void deliver(Collider& to, Collider& other);
    TriggerFilter filterOf(const Collider& c);
    std::uint32_t tagGroup(std::string_view tag);

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // A group bit per tag, in the order tags are first seen; tags past the 31st share the last bit (they
    // then pair with each other's listeners more than they need, never less).
    std::map<std::string, std::uint32_t, std::less<>> tagGroups_;
};

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace rb
