#pragma once

#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/FieldCodec.h"

namespace rb {

class TypeRegistry;

// An audio clip named in a scene file ("sword_hit" is assets/sounds/sword_hit.wav), loaded through the
// engine's audio system when the scene loads, so a missing or broken file fails the load.
struct AudioClipRef {
    std::string name;
    AudioClip clip;
};

template <>
struct FieldCodec<AudioClipRef> : PlainCopy<AudioClipRef> {
    static bool isSet(const AudioClipRef& c) { return c.clip.data != nullptr; }
    static std::optional<std::string> read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx);
};

// Plays a clip once at a volume through the engine's audio system.
//
// Scene fields: clip, volume.
class AudioSource : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    const AudioClip& clip() const { return clip_.clip; }
    void setClip(AudioClip clip) { clip_ = {clip.name, std::move(clip)}; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    void Play();

  private:
    AudioClipRef clip_;
    float volume_ = 1.0f;
};

}  // namespace rb
