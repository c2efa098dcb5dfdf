#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// Triangle mesh in an object's local space. Positions, normals and UVs are per vertex (normals, colours and
// UVs may be empty: the renderer then uses flat face normals and white); three indices per triangle
// (a, b, c), ordered so that cross(b - a, c - a), the plain component formula, points out of the solid.
// The drawn colour is the vertex colour times the material colour.
//
// The faces a cut made come last: the final `capVertices` vertices, all of the colour `capColor`. No
// per-vertex colour is stored for them, so `colors`, when not empty, holds the vertices before them only.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    glm::vec4 materialColor{1.0f};
    std::uint32_t capVertices = 0;
    glm::vec4 capColor{1.0f};

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // The vertices before the cut faces' range: those that `colors` covers when it is not empty.
    std::size_t colouredVertices() const {
        return positions.size() - std::min<std::size_t>(capVertices, positions.size());
    }
    // Vertex colour of vertex i (white where the mesh has none), the cut faces' range included.
    glm::vec4 vertexColor(std::size_t i) const {
        if (i >= colouredVertices()) return capColor;
        return colors.empty() ? glm::vec4{1.0f} : colors[i];
    }
};

}  // namespace rb
