/*
 * Reads a sprite name from scene data and resolves it against the sprite sheet at load time,
 * returning an error text on failure.
 */
#include "platform/ui/SpriteRef.h"

#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLibrary.h"

namespace rb {

std::optional<std::string> FieldCodec<SpriteRef>::read(const nlohmann::json& j, SpriteRef& out,
                                                       LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_string(), "a sprite name")) return e;
    out = SpriteRef{j.get<std::string>(), nullptr, nullptr};
    // An empty name is valid and leaves both pointers null, so no sheet needs to exist for it.
    if (out.name.empty()) return std::nullopt;
    std::string error;
    out.sheet = ctx.library().engine().sprites().sheet(error);
    if (!out.sheet) return error;
    out.sprite = out.sheet->find(out.name);
    if (!out.sprite) return "no sprite \"" + out.name + "\" in the sprite sheet";
    return std::nullopt;
}

}  // namespace rb
