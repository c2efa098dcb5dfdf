#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/mesh/MeshData.h"

namespace rb {

// Reads a model file (assets/meshes/<name>.json), a model built from closed, outward-wound parts:
//   {"parts": [{"shape": "box", "min": [x,y,z], "max": [x,y,z], "color": [r,g,b]},
//              {"shape": "sphere", "center": [x,y,z], "radius": r, "subdivisions": n, "color": "#RRGGBB"},
//              {"shape": "torus", "center": [...], "major": R, "minor": r, "segments": [ring, tube]},
//              {"shape": "prism", "axis": "y", "points": [[x, z], ...], "span": [y0, y1]}]}
// A prism is a convex outline extruded along its axis; its points are in the other two axes (x: [y, z],
// y: [x, z], z: [x, y]).
// Every value is checked before a shape is built, so a file can neither trip the shape builders'
// assertions nor ask for an absurd amount of memory: the bounds below are far beyond what a model needs.
struct MeshModelReader {
    static constexpr int kMaxSubdivisions = 6;  // 81,920 triangles
    static constexpr int kMaxSegments = 256;    // per torus direction: 131,072 triangles at most
    static constexpr std::size_t kMaxParts = 256;
    static constexpr std::size_t kMaxOutlinePoints = 256;  // a prism's outline
    static constexpr std::size_t kMaxTriangles = 500'000;  // the whole model
    static constexpr double kMaxCoordinate = 1.0e4;        // metres, any axis, radii included

    // The model, or nullopt with `error` set to one line (no file name: the caller adds it).
    static std::optional<MeshData> read(std::string_view text, std::string& error);
};

}  // namespace rb
