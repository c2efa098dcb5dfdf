#pragma once

#include <memory>
#include <string>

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

template <>
struct FieldCodec<SpriteRef> : PlainCopy<SpriteRef> {
    static std::optional<std::string> read(const nlohmann::json& j, SpriteRef& out, LoadContext& ctx);
};

}  // namespace rb
