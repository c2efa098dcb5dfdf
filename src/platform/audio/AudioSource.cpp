/*
 * Turns a sound name from a scene field into a loaded clip and plays that clip on request. Reading
 * the field does the file work through the engine's audio system, so playing later opens no file.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

std::optional<std::string> FieldCodec<AudioClipRef>::read(const nlohmann::json& j, AudioClipRef& out,
                                                          LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_string(), "a sound name")) return e;
    out.name = j.get<std::string>();
    // The name has to be a bare file stem, since the folder and ".wav" are added below: "hit.wav"
    // and "../hit" both fail here.
    if (out.name.empty() || out.name.find_first_of("/\\.") != std::string::npos)
        return "invalid sound name \"" + out.name + "\"";
    Engine& engine = ctx.library().engine();
    ClipLoad load = engine.audio().loadClip(engine.assetDir() / "sounds" / (out.name + ".wav"));
    if (!load) return load.error;
    out.clip = std::move(*load.clip);
    return std::nullopt;
}

void AudioSource::registerType(TypeRegistry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .method("Play", &AudioSource::Play);
}

void AudioSource::Play() {
    if (clip_.clip.data) service<AudioSystem>().playOneShot(clip_.clip, volume_);
}

}  // namespace rb
