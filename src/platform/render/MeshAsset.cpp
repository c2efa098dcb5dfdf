/*
 * Reads a scene file's mesh name and resolves it through the engine's mesh library, passing on the
 * library's error.
 */
#include "platform/render/MeshAsset.h"

#include "platform/render/MeshLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLibrary.h"

namespace rb {

std::optional<std::string> FieldCodec<MeshAsset>::read(const nlohmann::json& j, MeshAsset& out,
                                                       LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_string(), "a mesh name")) return e;
    out.name = j.get<std::string>();
    // The name is already stored, so a failed lookup leaves it beside the previous mesh.
    auto r = ctx.library().engine().meshes().get(out.name);
    if (!r.mesh) return r.error;
    out.mesh = r.mesh;
    return std::nullopt;
}

}  // namespace rb
