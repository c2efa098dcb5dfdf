#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/log/RecentList.h"

namespace rb {

// An AudioSystem without a mixer, for tests and headless runs: clips load with their lengths from the
// WAV header (PCM only), and each play is remembered instead of heard (the newest plays, at least
// RecentList::kDefaultKeep of them).
class SilentAudioSystem final : public AudioSystem {
  public:
    struct Play {
        std::string clip;
        float volume = 0.0f;
    };

    ClipLoad loadClip(const std::filesystem::path& path) override;
    void stopVoice(VoiceId) override {}
    int activeVoices() const override { return 0; }
    std::optional<float> voiceVolume(VoiceId) const override { return std::nullopt; }
    AudioOutput output() const override { return AudioOutput::Silent; }

    const std::vector<Play>& plays() const { return plays_.items(); }

  protected:
    VoiceId startOneShot(const AudioClip& clip, float volume) override;
    VoiceId startLoop(const AudioClip& clip, float volume) override { return startOneShot(clip, volume); }

  private:
    RecentList<Play> plays_;
    std::uint64_t next_ = 1;
};

}  // namespace rb
