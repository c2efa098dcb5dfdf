/*
 * Turns a controller name in scene JSON into a loaded controller: the value must be a non-empty
 * string, then pass the asset name check, before ControllerLoader reads its file. The first step
 * to fail returns its message and ends the read.
 */
#include "platform/anim/ControllerRef.h"

#include "platform/anim/ControllerLoader.h"
#include "platform/scene/AssetName.h"
#include "platform/scene/SceneLibrary.h"

namespace rb {

std::optional<std::string> FieldCodec<ControllerRef>::read(const nlohmann::json& j, ControllerRef& out,
                                                           LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_string() && !j.get<std::string>().empty(), "a controller name"))
        return e;
    const std::string name = j.get<std::string>();
    if (auto fault = assetNameFault("animation controller", name)) return fault;
    ControllerLoader::Result loaded =
        ControllerLoader::loadFile(ControllerLoader::pathFor(ctx.library().assetDir(), name));
    if (!loaded.controller) return loaded.error;
    // Assigned last, so a failed read leaves `out` as it was.
    out = ControllerRef(name, std::move(loaded.controller));
    return std::nullopt;
}

}  // namespace rb
