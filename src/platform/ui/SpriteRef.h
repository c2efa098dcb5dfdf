#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderFrame.h"
#include "platform/render/SpriteSheet.h"
#include "platform/scene/FieldCodec.h"

namespace rb {

// A picture of the sprite sheet named in a scene file ("sprite": "panel"); looked up when the scene
// loads, so an unknown name or a missing sheet fails the load with a clear error. Empty: no picture.
struct SpriteRef {
    std::string name;
    const Sprite* sprite = nullptr;
    std::shared_ptr<const SpriteSheet> sheet;  // keeps `sprite` alive
};

// The picture as the UI's draw commands name it; `borderScale`: screen pixels per sheet pixel of its
// nine-slice border. The reference must name a picture.
UiSprite uiSprite(const SpriteRef& ref, float borderScale);

template <>
struct FieldCodec<SpriteRef> : PlainCopy<SpriteRef> {
    static std::optional<std::string> read(const nlohmann::json& j, SpriteRef& out, LoadContext& ctx);
};

}  // namespace rb
