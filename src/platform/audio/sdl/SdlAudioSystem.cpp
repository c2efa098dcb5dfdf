/*
 * Plays clips through SDL_mixer, with one mixer channel for each voice. Construction settles on a
 * device, the dummy driver or no mixer, and loading and starting depend on which it was. Loading
 * decodes a WAV and converts it once to the mixer's format, so that starting a voice only has to
 * find an idle channel and hand it the chunk. Channels are reused, so a voice record ties an id to
 * both channel and chunk, and queries check the two against the mixer. Records of ended voices
 * stay until a later start clears them.
 */
#include "platform/audio/sdl/SdlAudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "platform/audio/sdl/QuietAlsa.h"
#include "platform/files/AssetFile.h"
#include "platform/log/Log.h"

namespace rb {

namespace {

std::atomic<int> liveSystems{0};

constexpr int kFirstChannels = 16;

// Samples in the mixer's own format; the chunk points into them.
class SdlClipData final : public ClipData {
  public:
    // The mixer does not copy the samples, so pcm_ must not be resized or replaced while the chunk
    // exists.
    explicit SdlClipData(std::vector<Uint8> pcm) : pcm_(std::move(pcm)) {
        chunk_ = Mix_QuickLoad_RAW(pcm_.data(), static_cast<Uint32>(pcm_.size()));
    }
    // Freeing the chunk first stops any channel still playing it.
    ~SdlClipData() override {
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    // A copy would free the same chunk twice and point into the other object's samples.
    SdlClipData(const SdlClipData&) = delete;
    SdlClipData& operator=(const SdlClipData&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }

  private:
    std::vector<Uint8> pcm_;
    Mix_Chunk* chunk_ = nullptr;
};

// Decoded samples only: what a clip holds when no mixer is running.
class ClipLengthOnly final : public ClipData {};

std::string sdlError() {
    return SDL_GetError();
}

}  // namespace

struct SdlAudioSystem::Voice {
    VoiceId id;
    int channel = -1;
    std::shared_ptr<const ClipData> data;  // kept alive while it may sound
    Mix_Chunk* chunk = nullptr;
};

SdlAudioSystem::SdlAudioSystem(Log& log, AudioOutput output) : log_(log), output_(output) {
    [[maybe_unused]] const int before = liveSystems.fetch_add(1);
    assert(before == 0 && "one SdlAudioSystem at a time: the mixer belongs to the process");
    if (output_ == AudioOutput::Speaker) {
        quietAlsaErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            subsystem_ = true;
            if (openMixer()) return;
        }
        // The text is taken before the subsystem shuts down, since further SDL calls can replace
        // the last error.
        const std::string why = sdlError();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The flag stands for one start of the subsystem still to be undone; left set, it would
        // make the destructor quit a second time if the dummy driver failed to start.
        subsystem_ = false;
        log_.write("audio: no sound device (" + why + "); playing silently through SDL's dummy driver");
        output_ = AudioOutput::Silent;
    }
    if (!openDummy()) {
        log_.write("audio: SDL's dummy driver failed too (" + sdlError() + "); clips load but play no sound");
    }
}

SdlAudioSystem::~SdlAudioSystem() {
    // The mixer closes before the audio subsystem it runs on.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    // Clips outliving the system still free their chunks safely: the mixer then only frees the struct.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Lowered last, so a new system passes the constructor's check only once the mixer has been
    // closed.
    liveSystems.fetch_sub(1);
}

bool SdlAudioSystem::openMixer() {
    // Asks for 16-bit stereo in buffers of 1024 frames, about 23 ms at 44100 Hz.
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, 1024) != 0) return false;
    Mix_AllocateChannels(kFirstChannels);
    open_ = true;
    return true;
}

bool SdlAudioSystem::openDummy() {
    // The override beats an SDL_AUDIODRIVER in the environment; it is only needed while the subsystem
    // picks its driver.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool init = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!init) return false;
    // Set before the mixer is tried: should that fail, the destructor still shuts the subsystem
    // down.
    subsystem_ = true;
    return openMixer();
}

ClipLoad SdlAudioSystem::failed(std::string message) {
    log_.write(message);
    ClipLoad out;
    out.error = std::move(message);
    return out;
}

ClipLoad SdlAudioSystem::loadClip(const std::filesystem::path& path) {
    const std::string where = path.string();
    // SDL takes the size as an int below, hence the limit handed to the reader.
    const AssetRead file = readAssetFile(path, std::numeric_limits<int>::max());
    if (file.fault == AssetRead::Fault::Missing) return failed("audio: clip file not found: " + where);
    if (!file.ok()) return failed("audio: cannot read the clip file " + where + ": " + file.why);
    SDL_AudioSpec source{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* wav = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    // The argument 1 has SDL close the stream on success and failure alike, so no path here does
    // it.
    if (!wav || !SDL_LoadWAV_RW(wav, 1, &source, &buffer, &bytes)) {
        return failed("audio: cannot decode clip " + where + ": " + sdlError());
    }
    // Owned by us from here; converted into our own buffer below.
    std::vector<Uint8> pcm(buffer, buffer + bytes);
    SDL_FreeWAV(buffer);

    // A frame is one sample for each channel. In 16-bit stereo it takes 4 bytes, so 176400 bytes
    // are 44100 frames, or one second at 44100 Hz. The length comes from the source format, before
    // conversion changes the byte count.
    const Uint32 frameBytes = (SDL_AUDIO_BITSIZE(source.format) / 8u) * source.channels;
    const Uint32 frames = frameBytes > 0 ? bytes / frameBytes : 0;
    AudioClip clip;
    clip.name = path.stem().string();
    clip.lengthSeconds =
        source.freq > 0 ? static_cast<float>(frames) / static_cast<float>(source.freq) : 0.0f;
    if (!open_) {
        clip.data = std::make_shared<ClipLengthOnly>();
        return ClipLoad{std::move(clip), {}};
    }

    int mixRate = 0;
    Uint16 mixFormat = 0;
    int mixChannels = 0;
    // Asks for the format actually in use, which need not be the one requested when the mixer was
    // opened.
    Mix_QuerySpec(&mixRate, &mixFormat, &mixChannels);
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, mixFormat,
                          static_cast<Uint8>(mixChannels), mixRate) < 0) {
        return failed("audio: cannot convert clip " + where + " for the mixer: " + sdlError());
    }
    if (cvt.needed) {
        // SDL converts in place, so the buffer must first have room for the largest stage: 1000
        // bytes with a multiplier of 4 need 4000. It is cut to the converted length afterwards.
        pcm.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return failed("audio: cannot convert clip " + where + " for the mixer: " + sdlError());
        }
        pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    auto data = std::make_shared<SdlClipData>(std::move(pcm));
    if (!data->chunk())
        return failed("audio: cannot make a mixer chunk for " + where + ": " + Mix_GetError());
    clip.data = std::move(data);
    return ClipLoad{std::move(clip), {}};
}

// A busy channel alone proves nothing, as it may have passed to a later voice; its chunk has to
// match too.
bool SdlAudioSystem::sounding(const Voice& v) const {
    return Mix_Playing(v.channel) != 0 && Mix_GetChunk(v.channel) == v.chunk;
}

int SdlAudioSystem::freeChannel() {
    // An argument of -1 reads the number of channels without changing it.
    const int count = Mix_AllocateChannels(-1);
    for (int c = 0; c < count; ++c) {
        if (Mix_Playing(c) == 0) return c;
    }
    // All busy: there is no limit on simultaneous sounds, so the mixer grows.
    Mix_AllocateChannels(count * 2);
    // The old count is the index of the first new channel: with 16 busy the mixer grows to 32 and
    // channel 16 is idle.
    return count;
}

VoiceId SdlAudioSystem::start(const AudioClip& clip, float volume, int loops) {
    if (!open_) return VoiceId{};
    const auto* data = dynamic_cast<const SdlClipData*>(clip.data.get());
    assert(data && "the clip was not loaded by this audio system");
    // Ended voices go before a channel is chosen. Otherwise an old record would match again once
    // its channel restarted the same chunk, and its id would seem to sound. This also releases
    // their hold on the samples.
    std::erase_if(voices_, [this](const Voice& v) { return !sounding(v); });

    const int channel = freeChannel();
    // A channel keeps its volume from the last sound, so it is set before playing. The mixer's
    // full volume is 128, so 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, data->chunk(), loops) < 0) {
        log_.write(std::string("audio: cannot play ") + clip.name + ": " + Mix_GetError());
        return VoiceId{};
    }
    const VoiceId id{nextVoice_++};
    voices_.push_back(Voice{id, channel, clip.data, data->chunk()});
    return id;
}

void SdlAudioSystem::stopVoice(VoiceId voice) {
    for (const Voice& v : voices_) {
        // Checking that the voice still sounds keeps an old id from silencing a different clip
        // that now has the channel.
        if (v.id == voice && sounding(v)) Mix_HaltChannel(v.channel);
    }
}

int SdlAudioSystem::activeVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += sounding(v) ? 1 : 0;
    return n;
}

std::optional<float> SdlAudioSystem::voiceVolume(VoiceId voice) const {
    for (const Voice& v : voices_) {
        if (v.id == voice && sounding(v)) {
            // Passing -1 reads the volume without setting it. The mixer holds whole steps, so a
            // voice started at 0.3 is stored as 38 and reads back as 0.296875.
            return static_cast<float>(Mix_Volume(v.channel, -1)) / static_cast<float>(MIX_MAX_VOLUME);
        }
    }
    return std::nullopt;
}

}  // namespace rb
