#pragma once

#include <span>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace rb::mesh {

// Closed, outward-wound shapes with per-vertex normals, centred on the origin unless stated. The round
// shapes share their vertices between triangles; the flat shapes (boxes, U) repeat each corner per face
// with the face's normal, as a flat-shaded model does.

// Subdivided icosahedron: 20 * 4^subdivisions triangles.
MeshData icosphere(int subdivisions, float radius);

// Ring around the Y axis in the XZ plane: ringSegments * tubeSegments * 2 triangles.
MeshData torus(float majorRadius, float minorRadius, int ringSegments, int tubeSegments);

// A U standing on the XY plane (posts pointing +Y), extruded along Z: width 3, height 3, depth 1, the gap
// between the posts from x = -0.5 to 0.5 above y = -0.5; the U spans x, y in [-1.5, 1.5].
MeshData uShape();

enum class Facing { Outward, Inward };

// Appends an axis-aligned box whose faces are split into segments x segments quads. Inward facing makes
// the box a cavity inside a larger solid.
void appendBox(MeshData& mesh, glm::vec3 min, glm::vec3 max, int segments, Facing facing);

// A prism: a convex outline extruded along one axis from `from` to `to`. The outline's points are in the
// other two axes in order (axis 0: (y, z); axis 1: (x, z); axis 2: (x, y)), going round either way.
// The outline must pass isConvexOutline.
MeshData convexPrism(std::span<const glm::vec2> outline, int axis, float from, float to);
// At least three points, every turn the same way and none straight or doubled back.
bool isConvexOutline(std::span<const glm::vec2> outline);

// A cube of side `outer` with a cubic cavity of side `inner` in its centre.
MeshData hollowBox(float outer, float inner, int segments);

}  // namespace rb::mesh
