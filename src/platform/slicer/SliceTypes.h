#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace rb {

enum class SliceSide : std::uint8_t { Below = 0, Above = 1 };

enum class SliceStatus {
    Cut,       // the plane crosses the mesh: `pieces` holds both sides
    Missed,    // the plane misses the mesh (or the mesh is empty): leave it whole
    Rejected,  // the mesh or the plane holds bad data: `error` says what
};

enum class PartSplit {
    Connected,  // every connected part of a side is a piece of its own
    WholeSide,  // one piece per side
};

struct SliceOptions {
    glm::vec4 capColor{1.0f};  // vertex colour of the cut faces (multiplied by the material colour)
    float capUvScale = 1.0f;   // cut-face UVs (for meshes with UVs) are the plane coordinates times this
    // Relative to the mesh's size (SliceTarget::scale): vertices closer than that to the plane move the
    // plane by less than that, so that none lies on it, and a part whose vertices on one side all lie
    // that close to the plane keeps them on its other side (no slab of no real thickness).
    float planeEpsilon = 1e-5f;
    PartSplit parts = PartSplit::Connected;
    // When above 0, each piece also gets up to this many points for its convex hull shape (at least 4).
    std::size_t hullPoints = 0;
};

struct SlicePiece {
    // Positions; normals, colours and UVs when the input had them. The cap's vertices come last
    // (mesh.capVertices of them, all of the colour mesh.capColor).
    MeshData mesh;
    SliceSide side = SliceSide::Below;
    double volume = 0.0;            // enclosed volume (for a closed input mesh)
    glm::vec3 centroid{0.0f};       // centre of that volume, in the mesh's local space
    glm::vec3 awayFromPlane{0.0f};  // unit direction from the plane toward the piece's side
    std::vector<glm::vec3> hull;    // convex hull points, when asked for (SliceOptions::hullPoints)
};

struct SliceResult {
    SliceStatus status = SliceStatus::Missed;
    std::vector<SlicePiece> pieces;
    std::string error;  // for SliceStatus::Rejected
    // How far the plane was moved along its normal to clear vertices lying on it (0 when none did).
    float planeShift = 0.0f;
    float planeEpsilon = 0.0f;     // the epsilon used, in the mesh's units
    std::size_t openChains = 0;    // cut lines that did not close into loops (open input): left uncapped
    std::size_t fallbackCaps = 0;  // cut faces whose ear clipping failed its area check and were fanned
};

}  // namespace rb
