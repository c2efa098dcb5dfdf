#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// Triangle mesh in an object's local space. Positions, normals and colours are per vertex (normals and
// colours may be empty: the renderer then uses flat face normals and white); three indices per triangle
// (a, b, c), ordered so that cross(b - a, c - a), the plain component formula, points out of the solid.
// The drawn colour is the vertex colour times the material colour; cut faces carry their own vertex colour.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    glm::vec4 materialColor{1.0f};

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

}  // namespace rb
