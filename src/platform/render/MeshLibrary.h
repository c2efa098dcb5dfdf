#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/render/MeshData.h"

namespace rb {

// Meshes by name. Built-in shapes: "cube" (side 1), "sphere" (radius 0.5), "quad" (1 x 1 in XY, facing -Z).
// Anything else is assets/meshes/<name>.json, a model built from closed parts:
//   {"parts": [{"shape": "box", "min": [x,y,z], "max": [x,y,z], "color": [r,g,b]},
//              {"shape": "sphere", "center": [x,y,z], "radius": r, "subdivisions": n, "color": "#RRGGBB"},
//              {"shape": "torus", "center": [...], "major": R, "minor": r, "segments": [ring, tube]},
//              {"shape": "prism", "axis": "y", "points": [[x, z], ...], "span": [y0, y1]}]}
// A prism is a convex outline extruded along its axis; its points are in the other two axes (x: [y, z],
// y: [x, z], z: [x, y]).
// Each part is closed and outward wound, so every model can be sliced. Loaded once and shared.
class MeshLibrary {
  public:
    explicit MeshLibrary(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

    struct Result {
        std::shared_ptr<const MeshData> mesh;
        std::string error;
    };
    Result get(const std::string& name);

  private:
    Result load(const std::string& name);

    std::filesystem::path assetDir_;
    std::map<std::string, std::shared_ptr<const MeshData>> cache_;
};

}  // namespace rb
