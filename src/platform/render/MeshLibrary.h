#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/mesh/MeshData.h"

namespace rb {

// Meshes by name. Built-in shapes: "cube" (side 1), "sphere" (radius 0.5), "quad" (1 x 1 in XY, facing -Z).
// Anything else is assets/meshes/<name>.json (see MeshModelReader), a model built from closed parts, so
// every model can be sliced; the name must be an asset name (AssetName.h). Loaded once and shared.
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
