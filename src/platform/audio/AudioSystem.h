#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/log/RecentList.h"

namespace rb {

// Where the sound goes. Speaker opens the sound device and falls back to Silent when there is none.
// Silent mixes exactly as Speaker would, in real time, but into no device: lengths and timing stay the
// same.
enum class AudioOutput { Speaker, Silent };

// The result of loading a clip: the clip, or a message that says what went wrong with which file.
struct ClipLoad {
    std::optional<AudioClip> clip;
    std::string error;

    explicit operator bool() const { return clip.has_value(); }
};

// One playing one-shot. Zero is "no voice".
struct VoiceId {
    std::uint64_t serial = 0;
    bool valid() const { return serial != 0; }
    bool operator==(const VoiceId&) const = default;
};

// A clip started, as the automation driver lists it.
struct PlayedClip {
    std::string clip;
    float volume = 0.0f;  // clamped
    bool loop = false;
    bool operator==(const PlayedClip&) const = default;
};

// Plays one-shot clips and loops. Every play gets its own voice, so overlapping sounds play side by side;
// there is no limit on how many. Every start is also noted (the newest RecentList::kDefaultKeep of them)
// for the driver, whichever backend plays it.
class AudioSystem {
  public:
    virtual ~AudioSystem() = default;

    // A bad or missing file is a data error: reported in the result (and the log), never a crash.
    virtual ClipLoad loadClip(const std::filesystem::path& path) = 0;
    // Starts the clip once at a volume clamped to 0..1 (NaN plays at 0).
    VoiceId playOneShot(const AudioClip& clip, float volume) {
        played_.push({clip.name, clampVolume(volume), false});
        return startOneShot(clip, volume);
    }
    // Starts the clip repeating without a gap until stopVoice (music).
    VoiceId playLoop(const AudioClip& clip, float volume) {
        played_.push({clip.name, clampVolume(volume), true});
        return startLoop(clip, volume);
    }
    // Silences a voice at once; a voice that has ended or an invalid id is ignored.
    virtual void stopVoice(VoiceId voice) = 0;
    // The starts since the previous call, oldest first.
    std::vector<PlayedClip> takePlayed() { return played_.takeNew(); }
    // Voices still sounding.
    virtual int activeVoices() const = 0;
    // The volume a voice plays at while it sounds, as the mixer holds it.
    virtual std::optional<float> voiceVolume(VoiceId voice) const = 0;
    virtual AudioOutput output() const = 0;

    static float clampVolume(float volume) { return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f; }

  protected:
    virtual VoiceId startOneShot(const AudioClip& clip, float volume) = 0;
    virtual VoiceId startLoop(const AudioClip& clip, float volume) = 0;

  private:
    RecentList<PlayedClip> played_;
};

}  // namespace rb
