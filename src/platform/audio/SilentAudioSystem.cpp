/*
 * Reads just enough of a WAV file to learn a clip's length, and records plays in place of mixing
 * them. Loading walks the RIFF chunks up to the sample chunk and divides its size by the byte
 * rate, so the format chunk has to come first.
 */
#include "platform/audio/SilentAudioSystem.h"

#include <cstring>
#include <sstream>

#include "platform/files/AssetFile.h"

namespace rb {

namespace {

// Carries no samples but gives the clip a non-null data pointer, without which AudioSource would
// not play it.
class NoSamples final : public ClipData {};

// Built byte by byte, so the result does not depend on the host's byte order or on alignment.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

ClipLoad SilentAudioSystem::loadClip(const std::filesystem::path& path) {
    const std::string where = path.string();
    AssetRead file = readAssetFile(path);
    if (file.fault == AssetRead::Fault::Missing)
        return ClipLoad{std::nullopt, "audio: clip file not found: " + where};
    if (!file.ok()) return ClipLoad{std::nullopt, "audio: cannot read the clip file " + where};
    std::istringstream in(std::move(file.bytes));
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return ClipLoad{std::nullopt, "audio: not a WAV file: " + where};
    std::uint32_t bytesPerSecond = 0;
    // Chunks: "fmt " gives the byte rate, "data" the sample bytes; others are skipped.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            if (le16(fmt) != 1) return ClipLoad{std::nullopt, "audio: not a PCM WAV file: " + where};
            bytesPerSecond = le32(fmt + 8);
            // Skips what is left of a longer format chunk, plus the pad byte RIFF puts after an
            // odd size: 18 skips 2, 19 skips 4.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (bytesPerSecond == 0) break;
            AudioClip clip;
            clip.name = path.stem().string();
            // For 16-bit mono at 22050 Hz the byte rate is 44100, so 88200 sample bytes last 2
            // seconds.
            clip.lengthSeconds = static_cast<float>(size) / static_cast<float>(bytesPerSecond);
            clip.data = std::make_shared<NoSamples>();
            return ClipLoad{std::move(clip), {}};
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return ClipLoad{std::nullopt, "audio: cannot read the WAV chunks of " + where};
}

VoiceId SilentAudioSystem::startOneShot(const AudioClip& clip, float volume) {
    plays_.push({clip.name, clampVolume(volume)});
    // Ids count up from 1, so a play never returns the zero that means "no voice".
    return VoiceId{next_++};
}

}  // namespace rb
