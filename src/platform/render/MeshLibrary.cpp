/*
 * Turns a mesh name into shared mesh data, looking first in the cache, then among three shapes
 * built in code, then in a JSON model file. Failures come back as a null mesh with a message.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/files/AssetFile.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/render/MeshModelReader.h"
#include "platform/scene/AssetName.h"

namespace rb {

namespace {

MeshData cube() {
    MeshData m;
    mesh::appendBox(m, glm::vec3(-0.5f), glm::vec3(0.5f), 1, mesh::Facing::Outward);
    return m;
}

MeshData quad() {
    MeshData m;
    m.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m.normals.assign(4, glm::vec3(0, 0, -1));
    // For the first triangle, b - a = (1, 1, 0) and c - a = (1, 0, 0), whose cross product is (0,
    // 0, -1), matching the normals.
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}
}  // namespace

MeshLibrary::Result MeshLibrary::get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return {it->second, {}};
    Result r = load(name);
    // Only successes are kept, so a failed name is loaded again on the next call.
    if (r.mesh) cache_[name] = r.mesh;
    return r;
}

MeshLibrary::Result MeshLibrary::load(const std::string& name) {
    auto made = std::make_shared<MeshData>();
    if (name == "cube") {
        *made = cube();
        return {made, {}};
    }
    if (name == "sphere") {
        *made = mesh::icosphere(2, 0.5f);
        return {made, {}};
    }
    if (name == "quad") {
        *made = quad();
        return {made, {}};
    }
    // Checked before the name becomes part of a path; built-in names have already returned.
    if (auto fault = assetNameFault("mesh", name)) return {nullptr, *fault};
    const auto path = assetDir_ / "meshes" / (name + ".json");
    const AssetRead read = readAssetFile(path);
    if (read.fault == AssetRead::Fault::Missing) return {nullptr, path.string() + ": cannot open the file"};
    if (!read.ok()) return {nullptr, path.string() + ": cannot read the file"};
    std::string error;
    std::optional<MeshData> model = MeshModelReader::read(read.bytes, error);
    if (!model) return {nullptr, path.string() + ": " + error};
    *made = std::move(*model);
    return {made, {}};
}

}  // namespace rb
