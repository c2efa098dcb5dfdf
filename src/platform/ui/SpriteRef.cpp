/*
 * Looks up a scene file's sprite name in the engine's sprite sheet as the scene loads, and turns a
 * resolved reference into the picture description that draw commands carry.
 */
#include "platform/ui/SpriteRef.h"

#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLibrary.h"

namespace rb {

UiSprite uiSprite(const SpriteRef& ref, float borderScale) {
    UiSprite s;
    const glm::vec2 sheet = ref.sheet->size();
    const glm::vec4 r(ref.sprite->rect);
    // From x, y, width, height in sheet pixels to two corners in 0..1: (64, 0, 32, 32) on a 256 x
    // 128 sheet gives (0.25, 0, 0.375, 0.25).
    s.uv = glm::vec4(r.x / sheet.x, r.y / sheet.y, (r.x + r.z) / sheet.x, (r.y + r.w) / sheet.y);
    s.sizePx = glm::vec2(r.z, r.w);
    s.border = ref.sprite->border;
    s.borderScale = borderScale;
    return s;
}

std::optional<std::string> FieldCodec<SpriteRef>::read(const nlohmann::json& j, SpriteRef& out,
                                                       LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_string(), "a sprite name")) return e;
    // Clears any earlier picture first, because an empty name returns success right after this.
    out = SpriteRef{j.get<std::string>(), nullptr, nullptr};
    if (out.name.empty()) return std::nullopt;
    std::string error;
    out.sheet = ctx.library().engine().sprites().sheet(error);
    if (!out.sheet) return error;
    out.sprite = out.sheet->find(out.name);
    if (!out.sprite) return "no sprite \"" + out.name + "\" in the sprite sheet";
    return std::nullopt;
}

}  // namespace rb
