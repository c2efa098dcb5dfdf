#pragma once

#include <memory>
#include <string>

#include "platform/mesh/MeshData.h"
#include "platform/scene/FieldCodec.h"

namespace rb {

// A mesh named in a scene file; loaded from the mesh library when the scene loads, so a missing or broken
// mesh fails the load with a clear error.
struct MeshAsset {
    std::string name;
    std::shared_ptr<const MeshData> mesh;
};

template <>
struct FieldCodec<MeshAsset> : PlainCopy<MeshAsset> {
    static bool isSet(const MeshAsset& m) { return m.mesh != nullptr; }
    static std::optional<std::string> read(const nlohmann::json& j, MeshAsset& out, LoadContext& ctx);
};

}  // namespace rb
