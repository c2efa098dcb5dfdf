#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

class PhysicsOwner;

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull };

// A convex hull shape computed ahead, on any thread (prepareConvexHull, platform/physics/ConvexHull.h), for
// one scale: the shape's corners about the hull's centroid, its margin and the centroid, all scaled.
struct PreparedHull {
    glm::vec3 scale{1.0f};
    std::vector<glm::vec3> corners;
    glm::vec3 centroid{0.0f};
    float margin = 0.0f;
};

// A collision shape in its object's local space, before the object's scale.
//  Box:        full extents `size`, centred on `centre`.
//  Sphere:     `radius` around `centre`.
//  Capsule:    `radius`, `height` from tip to tip (at least 2 * radius), along local `axis` (0 x, 1 y, 2 z).
//  ConvexHull: the hull of `hullPoints` (plus `centre`); the centre of mass of a body is the hull's centroid.
//              With `prepared` made for the scale it is built at, the shape takes that as it is (no hull is
//              computed on the calling thread); at any other scale it is computed from `hullPoints`.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1;
    std::vector<glm::vec3> hullPoints;
    std::shared_ptr<const PreparedHull> prepared;
};

// An object's world transform. The scale applies to the shape: exactly for boxes and hulls; a sphere takes
// the largest axis, a capsule its own axis for the height and the larger cross axis for the radius.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Handles into a PhysicsWorld. A handle stays unique for the world's life: slots are reused with a new
// generation, so a stale handle is recognised instead of reaching another object.
struct PhysicsHandle {
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;

    bool valid() const { return slot != kNoSlot; }
    bool operator==(const PhysicsHandle&) const = default;
};

struct VolumeId : PhysicsHandle {};
struct BodyId : PhysicsHandle {};

// Which trigger pairs are tested: a volume belongs to the groups in `groups` and hears the groups in
// `hears`; two volumes make a pair when either hears a group of the other. The default (all bits) pairs a
// volume with every other.
struct TriggerFilter {
    std::uint32_t groups = ~0u;
    std::uint32_t hears = ~0u;

    bool pairsWith(const TriggerFilter& o) const {
        return (hears & o.groups) != 0 || (o.hears & groups) != 0;
    }
    bool operator==(const TriggerFilter&) const = default;
};

// Two trigger volumes that began to touch during one physics tick. `a` is the one added to the world first.
struct ContactEnter {
    PhysicsOwner* ownerA = nullptr;
    PhysicsOwner* ownerB = nullptr;
    VolumeId volumeA;
    VolumeId volumeB;
};

}  // namespace rb
