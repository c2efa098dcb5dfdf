#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace rb {

class Log;

// AudioSystem over SDL2_mixer. Opens SDL's audio subsystem and the mixer for the life of the object;
// one at a time per process, since the mixer is the process's.
//
// With AudioOutput::Speaker it opens the default sound device; when that fails it logs one line and
// plays through SDL's dummy driver instead, which consumes the mix in real time and outputs nothing.
// AudioOutput::Silent goes to the dummy driver at once. Should even that fail, clips still load (with
// their lengths) and plays start no voice; the log says so.
class SdlAudioSystem final : public AudioSystem {
  public:
    static constexpr int kMixRate = 44100;

    SdlAudioSystem(Log& log, AudioOutput output);
    ~SdlAudioSystem() override;
    SdlAudioSystem(const SdlAudioSystem&) = delete;
    SdlAudioSystem& operator=(const SdlAudioSystem&) = delete;

    ClipLoad loadClip(const std::filesystem::path& path) override;
    void stopVoice(VoiceId voice) override;
    int activeVoices() const override;
    std::optional<float> voiceVolume(VoiceId voice) const override;
    AudioOutput output() const override { return output_; }

    // Whether a mixer is running (on a device or the dummy driver).
    bool mixing() const { return open_; }

  protected:
    VoiceId startOneShot(const AudioClip& clip, float volume) override { return start(clip, volume, 0); }
    VoiceId startLoop(const AudioClip& clip, float volume) override { return start(clip, volume, -1); }

  private:
    struct Voice;
    // loops: 0 plays once, -1 repeats until stopped.
    VoiceId start(const AudioClip& clip, float volume, int loops);
    ClipLoad failed(std::string message);
    bool openMixer();
    bool openDummy();
    int freeChannel();
    bool sounding(const Voice& v) const;

    Log& log_;
    AudioOutput output_;
    bool subsystem_ = false;
    bool open_ = false;
    std::vector<Voice> voices_;
    std::uint64_t nextVoice_ = 1;
};

}  // namespace rb
