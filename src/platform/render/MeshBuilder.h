#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace rb {

// Builds flat-shaded low-poly meshes from primitives, each placed by a transform and given one colour.
// Every primitive is closed, and its triangles wind so that cross(b - a, c - a) points outward (mirroring
// transforms are accounted for). No normals are written: the renderer shades each face flat.
class MeshBuilder {
  public:
    // A box of the given half extents around the transform's origin.
    MeshBuilder& box(const glm::mat4& transform, glm::vec3 halfExtents, glm::vec4 color);
    // A prism along +Y from y = 0 to `height` with a regular `sides`-gon of circumradius `radius` (a
    // low-poly cylinder); topRadius 0 makes it a cone (pyramid).
    MeshBuilder& prism(const glm::mat4& transform, int sides, float radius, float topRadius, float height,
                       glm::vec4 color);
    // An icosahedron of circumradius `radius`, optionally subdivided once and pushed onto the sphere.
    MeshBuilder& icosphere(const glm::mat4& transform, float radius, int subdivisions, glm::vec4 color);
    // A flat star of `points` points in the XY plane, `thickness` deep along Z.
    MeshBuilder& star(const glm::mat4& transform, int points, float outerRadius, float innerRadius,
                      float thickness, glm::vec4 color);

    const MeshData& data() const { return mesh_; }
    std::shared_ptr<const MeshData> build() const { return std::make_shared<const MeshData>(mesh_); }

  private:
    std::uint32_t vertex(const glm::mat4& transform, glm::vec3 position, glm::vec4 color);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool mirrored);

    MeshData mesh_;
};

}  // namespace rb
