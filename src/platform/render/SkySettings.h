#pragma once

#include "platform/render/RenderFrame.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/FieldCodec.h"

namespace rb {

class TypeRegistry;

// A level's sky, fog, sun and ground, placed once in a scene. Without one the renderer's defaults apply.
//   {"type": "SkySettings", "environment": {"skyTop": "#3A8DFF", "skyHorizon": [0.8, 0.9, 1], "fogStart": 30,
//    "fogEnd": 140, "fogColor": ..., "lightDirection": [x, y, z], "lightColor": ..., "ambient": ...,
//    "ground": true, "groundHeight": 0, "groundColor": ...}}   (every key optional)
class SkySettings : public Behaviour {
  public:
    const Environment& environment() const { return env_; }

    static void registerType(TypeRegistry& registry);

  private:
    Environment env_;
};

template <>
struct FieldCodec<Environment> : PlainCopy<Environment> {
    static std::optional<std::string> read(const nlohmann::json& j, Environment& out, LoadContext& ctx);
};

}  // namespace rb
