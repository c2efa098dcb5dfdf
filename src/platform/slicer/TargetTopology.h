#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/mesh/MeshComponents.h"
#include "platform/mesh/MeshData.h"

namespace rb {

// What a target's triangles make of its welded corners: whether every edge joins at most two triangles
// wound against each other (a manifold surface, closed or with borders), and which faces two solids share.
struct SurfaceCheck {
    std::string error;                 // empty when the surface is manifold (after dropping shared faces)
    MeshArray<std::uint32_t> indices;  // the mesh's triangles without shared faces; empty when none were
    std::vector<std::uint32_t> borderCorners;  // one corner of every edge that only one triangle uses
    std::vector<std::uint32_t> badCorners;     // both corners of every edge at fault
    // The weld to use instead of the one given, when solids touching along an edge or at a corner had to
    // be taken apart there; empty otherwise.
    std::vector<std::uint32_t> canonical;
};

// Two closed solids that touch along a face repeat it, wound both ways: such pairs are dropped, which welds
// the solids into one. Solids that touch along an edge or at a corner are taken apart there (their corners
// there welded per solid). Any other edge with more than two triangles, or one that two triangles run
// along in the same direction (a triangle turned over), makes the surface unusable: `error` names it.
// `canonical` welds vertices (empty: every vertex is its own corner).
SurfaceCheck checkSurface(const MeshData& mesh, std::span<const std::uint32_t> canonical);

// Per component: the component that encloses it when it is a closed cavity (a closed part wound inward,
// so of negative volume), or the largest uint32 otherwise. The encloser is the smallest closed, outward
// part around the cavity. `open` holds 1 per component with a border.
std::vector<std::uint32_t> findEnclosingShells(const MeshData& mesh, const mesh::Components& components,
                                               std::span<const std::uint8_t> open);

// The first triangle of `component` that the ray from `origin` along `direction` hits (t > 0), or the
// largest uint32 when none does.
std::uint32_t firstHit(const MeshData& mesh, const mesh::Components& components, std::uint32_t component,
                       glm::dvec3 origin, glm::dvec3 direction);

}  // namespace rb
