/*
 * Reads a level's sky, fog, light and ground from scene JSON. registerType() binds the
 * "environment" field to env_, and the Environment codec fills that struct key by key, passing
 * each value on to the codec for its type. An absent key leaves its member as it was, and the
 * first bad key ends the read.
 */
#include "platform/render/SkySettings.h"

#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {
// Goes through the vec4 codec and drops the alpha. On an error `out` keeps its old colour.
std::optional<std::string> readColor(const nlohmann::json& j, glm::vec3& out, LoadContext& ctx) {
    glm::vec4 c(out, 1.0f);
    if (auto e = FieldCodec<glm::vec4>::read(j, c, ctx)) return e;
    out = glm::vec3(c);
    return std::nullopt;
}
}  // namespace

std::optional<std::string> FieldCodec<Environment>::read(const nlohmann::json& j, Environment& out,
                                                         LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_object(), "an object")) return e;
    // Members read before a failing key stay changed in `out`; nothing is rolled back.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        std::optional<std::string> e;
        if (k == "skyTop") {
            e = readColor(v, out.skyTop, ctx);
        } else if (k == "skyHorizon") {
            e = readColor(v, out.skyHorizon, ctx);
        } else if (k == "fogColor") {
            e = readColor(v, out.fogColor, ctx);
        } else if (k == "lightColor") {
            e = readColor(v, out.lightColor, ctx);
        } else if (k == "ambient") {
            e = readColor(v, out.ambient, ctx);
        } else if (k == "groundColor") {
            e = readColor(v, out.groundColor, ctx);
        } else if (k == "lightDirection") {
            e = FieldCodec<glm::vec3>::read(v, out.lightDirection, ctx);
        } else if (k == "fogStart") {
            e = FieldCodec<float>::read(v, out.fogStart, ctx);
        } else if (k == "fogEnd") {
            e = FieldCodec<float>::read(v, out.fogEnd, ctx);
        } else if (k == "groundHeight") {
            e = FieldCodec<float>::read(v, out.groundHeight, ctx);
        } else if (k == "ground") {
            e = FieldCodec<bool>::read(v, out.groundEnabled, ctx);
        } else {
            // An error rather than a skip, so a misspelt key is reported: "fogStrat" gives
            // "fogStrat: unknown field".
            e = "unknown field";
        }
        if (e) return k + ": " + *e;
    }
    return std::nullopt;
}

void SkySettings::registerType(TypeRegistry& registry) {
    registry.add<SkySettings>("SkySettings").field("environment", &SkySettings::env_);
}

}  // namespace rb
